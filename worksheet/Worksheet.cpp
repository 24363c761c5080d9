/*
 * Turns the text of a worksheet into a Worksheet, or into one error with the line it belongs to.
 * ParseWorksheet has the JSON read first, then walks the top object and its tasks; ReadTask passes
 * the single "wert", "auswahl" or "handlung" of a task to the reader for it. Those readers see the
 * JSON through Entry, which checks types and finds lines, and the first problem is thrown as
 * Invalid and ends the whole reading. Apart from parsing, SettingWish compares and completes
 * apparatus settings, and Key derives a short identifier from a sheet's content.
 */
#include "Worksheet.h"

#include "SheetReader.h"
#include "WorksheetTexts.h"

#include <cmath>
#include <functional>
#include <set>

namespace beugung::worksheet {

namespace {

using Json = nlohmann::ordered_json;

// Thrown by the readers here and turned into a SheetError by ParseWorksheet. That handler catches
// no other type, so check a JSON value's type before calling get(): the library's own exceptions
// would pass through to the caller.
struct Invalid {
    int line;
    std::string message;
};

// Reads one object of the file, refusing keys it does not know (a typing
// error would otherwise pass unnoticed).
class Entry {
public:
    // Keeps references to the document and the value, so both must outlive the Entry. `pointer` is
    // the JSON pointer of `value`, empty for the top object; errors take their line from it, so it
    // has to match.
    Entry(const ReadDocument& document, const Json& value, std::string pointer, std::string_view what)
        : document_(document), value_(value), pointer_(std::move(pointer))
    {
        if (!value_.is_object())
            throw Invalid{Line(), texts::ObjectExpected(what)};
    }

    int Line() const { return document_.LineOf(pointer_); }
    int LineOfKey(const std::string& key) const
    {
        const auto it = document_.lines.find(pointer_ + "/" + key + "#");
        return it != document_.lines.end() ? it->second : Line();
    }
    bool Has(const std::string& key) const { return value_.contains(key); }
    // Throws the library's exception for a missing key, so ask Has first.
    const Json& At(const std::string& key) const { return value_.at(key); }
    std::string PointerOf(const std::string& key) const { return pointer_ + "/" + key; }

    // Keys come in the order of the file, so the first unknown one is reported.
    void Allow(std::initializer_list<std::string_view> keys) const
    {
        for (const auto& [key, _] : value_.items()) {
            bool known = false;
            for (std::string_view k : keys)
                known = known || k == key;
            if (!known)
                throw Invalid{LineOfKey(key), texts::UnknownKey(key)};
        }
    }

    // A missing key is reported at the object's line, as there is no value to point to, and a
    // wrong or empty one at its own. An optional text may be absent or empty, both giving "", but
    // a value of another type is refused even then.
    std::string Text(const std::string& key, bool required) const
    {
        if (!Has(key)) {
            if (required)
                throw Invalid{Line(), texts::MissingKey(key)};
            return {};
        }
        const Json& v = At(key);
        if (!v.is_string())
            throw Invalid{document_.LineOf(PointerOf(key)), texts::TextExpected(key)};
        if (required && v.get<std::string>().empty())
            throw Invalid{document_.LineOf(PointerOf(key)), texts::EmptyText(key)};
        return v.get<std::string>();
    }

    // Absence is no error here; callers that need the number test the result and report the
    // missing key themselves. Integers are accepted and converted, while a number in quotes is
    // refused.
    std::optional<double> Number(const std::string& key) const
    {
        if (!Has(key))
            return std::nullopt;
        const Json& v = At(key);
        if (!v.is_number())
            throw Invalid{document_.LineOf(PointerOf(key)), texts::NumberExpected(key)};
        return v.get<double>();
    }

    int Place(const std::string& key) const { return document_.LineOf(PointerOf(key)); }

private:
    const ReadDocument& document_;
    const Json& value_;
    std::string pointer_;
};

// A setting's value as shown (54, 50.7) into held units, exactly on its grid.
int Held(const Entry& entry, const std::string& key, const SettingDescription& setting, double shown)
{
    // With 10 units per shown one, 50.7 becomes 507, while 50.75 becomes 507.5 and is refused as
    // off the grid. The small margin allows for products such as 50.7 * 10 not being exact in
    // binary. The limits are in held units, both included, and are tested before the cast to int.
    const double held = shown * setting.unitsPerShown;
    const double rounded = std::nearbyint(held);
    if (std::abs(held - rounded) > 1e-6 || rounded < setting.min || rounded > setting.max)
        throw Invalid{entry.Place(key), texts::OutOfRange(key, setting)};
    return static_cast<int>(rounded);
}

SettingKind AxisOf(const Entry& entry)
{
    const std::string axis = entry.Text("achse", true);
    if (axis == "spannung")
        return SettingKind::Voltage;
    if (axis == "detektor")
        return SettingKind::Detector;
    if (axis == "einfall")
        return SettingKind::Incidence;
    throw Invalid{entry.Place("achse"), texts::UnknownAxis(axis)};
}

// A setting the sheet does not mention stays empty, which means "does not matter" to Matches and
// "take the default" to Completed. So nothing is filled in here.
SettingWish WishOf(const Entry& entry)
{
    SettingWish wish;
    if (auto v = entry.Number("spannung"))
        wish.voltage = Held(entry, "spannung", VoltageSetting, *v);
    if (auto v = entry.Number("einfall"))
        wish.incidence = Held(entry, "einfall", IncidenceSetting, *v);
    if (auto v = entry.Number("detektor"))
        wish.detector = Held(entry, "detektor", DetectorSetting, *v);
    if (entry.Has("kristall")) {
        const std::string crystal = entry.Text("kristall", true);
        // The umlaut is accepted as well as its transcription. "raumgitter" stores false, which is
        // a wish of its own and differs from leaving the key out.
        if (crystal == "oberflaeche" || crystal == "oberfläche")
            wish.surfaceOnly = true;
        else if (crystal == "raumgitter")
            wish.surfaceOnly = false;
        else
            throw Invalid{entry.Place("kristall"), texts::UnknownCrystal(crystal)};
    }
    return wish;
}

// "von" and "bis" along `axis`, in held units, the first below the second.
void RangeOf(const Entry& entry, SettingKind axis, int& from, int& to)
{
    const SettingDescription& setting = Describe(axis);
    // Both ends are read before either is tested, so a wrongly typed "bis" is reported ahead of a
    // missing "von".
    const auto f = entry.Number("von");
    const auto t = entry.Number("bis");
    if (!f)
        throw Invalid{entry.Line(), texts::MissingKey("von")};
    if (!t)
        throw Invalid{entry.Line(), texts::MissingKey("bis")};
    from = Held(entry, "von", setting, *f);
    to = Held(entry, "bis", setting, *t);
    // Compared in held units, where both are whole numbers. Equal ends are refused too, so from <
    // to holds for whoever uses the range.
    if (from >= to)
        throw Invalid{entry.Place("bis"), std::string(texts::RangeBackwards)};
}

// The unit an answer is expected in when the sheet names none. `axis` matters for the two maximum
// kinds alone: a maximum found along the voltage is in V, along either angle in degrees.
const Unit& DefaultUnit(QuantityKind kind, SettingKind axis)
{
    const char* symbol = "";
    switch (kind) {
    case QuantityKind::Wavelength:
    case QuantityKind::GratingWavelength:
        symbol = "pm";
        break;
    case QuantityKind::GratingVoltage:
        symbol = "V";
        break;
    case QuantityKind::Maximum:
    case QuantityKind::MeasuredMaximum:
        symbol = axis == SettingKind::Voltage ? "V" : "\u00B0";
        break;
    case QuantityKind::SinRootU:
        symbol = "\u221AV";
        break;
    case QuantityKind::Intensity:
        break;
    }
    // Dereferenced without a test, so a symbol added above must be one FindUnit knows.
    return *FindUnit(symbol);
}

// The order matters: the quantity decides which settings are needed and, with its axis, the
// default unit; the unit must then be settled before the tolerance, which is converted into it.
void ReadValue(const Entry& value, Task& task)
{
    // One list serves all quantities; what a particular one needs is tested in the switch below.
    value.Allow({"groesse", "spannung", "einfall", "detektor", "kristall", "ordnung", "achse", "von", "bis", "einheit",
                 "toleranz", "stellen"});
    const std::string kind = value.Text("groesse", true);
    static const std::pair<std::string_view, QuantityKind> kinds[] = {
        {"wellenlaenge", QuantityKind::Wavelength},
        {"gitterwellenlaenge", QuantityKind::GratingWavelength},
        {"gitterspannung", QuantityKind::GratingVoltage},
        {"intensitaet", QuantityKind::Intensity},
        {"maximum", QuantityKind::Maximum},
        {"messmaximum", QuantityKind::MeasuredMaximum},
        {"sinwurzelu", QuantityKind::SinRootU},
    };
    bool found = false;
    for (const auto& [name, k] : kinds)
        if (name == kind) {
            task.quantity.kind = k;
            found = true;
        }
    if (!found)
        throw Invalid{value.Place("groesse"), texts::UnknownQuantity(kind)};
    Quantity& q = task.quantity;
    q.at = WishOf(value);
    // Reports the line of the whole "wert" object, since a missing key has none.
    auto need = [&](const std::optional<int>& setting, const char* key) {
        if (!setting)
            throw Invalid{value.Line(), texts::MissingKey(key)};
    };
    switch (q.kind) {
    case QuantityKind::Wavelength:
        need(q.at.voltage, "spannung");
        break;
    case QuantityKind::GratingWavelength:
    case QuantityKind::GratingVoltage:
        need(q.at.detector, "detektor");
        break;
    case QuantityKind::Intensity:
        need(q.at.voltage, "spannung");
        need(q.at.detector, "detektor");
        break;
    case QuantityKind::Maximum:
    case QuantityKind::MeasuredMaximum:
        // The axis comes first because "von" and "bis" are scaled and limited by its setting.
        q.axis = AxisOf(value);
        RangeOf(value, q.axis, q.from, q.to);
        break;
    case QuantityKind::SinRootU:
        break;
    }
    // Read as a double, so 1.5 can be refused instead of being cut to 1. Without the key the order
    // keeps the default of Quantity.
    if (auto order = value.Number("ordnung")) {
        if (*order < 1 || *order > 9 || *order != std::floor(*order))
            throw Invalid{value.Place("ordnung"), std::string(texts::BadOrder)};
        q.order = static_cast<int>(*order);
    }
    task.unit = &DefaultUnit(q.kind, q.axis);
    if (value.Has("einheit")) {
        // An empty text is let through as the plain number's unit; the dimension test below then
        // accepts it for an intensity and refuses it for a length.
        const std::string symbol = value.Text("einheit", false);
        const Unit* unit = FindUnit(symbol);
        if (!unit)
            throw Invalid{value.Place("einheit"), texts::UnknownUnit(symbol)};
        // Another size of the same dimension is welcome, such as nm for a wavelength, but V there
        // is an error.
        if (unit->dimension != task.unit->dimension)
            throw Invalid{value.Place("einheit"), texts::UnitDoesNotFit(symbol, *task.unit)};
        task.unit = unit;
    }
    if (value.Has("toleranz")) {
        // Must be a text even without a unit: "2 %", "0,5 pm" or "3", read by the same rules as a
        // pupil's answer.
        const std::string text = value.Text("toleranz", true);
        const auto typed = ReadAnswer(text);
        if (!typed || typed->number <= 0)
            throw Invalid{value.Place("toleranz"), texts::BadTolerance(text)};
        // A percentage is kept as typed and marked by the flag, since what it amounts to depends
        // on the value it is applied to.
        if (typed->unit == "%") {
            task.tolerance = {true, typed->number};
        } else {
            // A bare number is in the task's own unit. It is not looked up, because the empty text
            // would name the plain number and fail the dimension test for a length.
            const Unit* unit = typed->unit.empty() ? task.unit : FindUnit(typed->unit);
            if (!unit || unit->dimension != task.unit->dimension)
                throw Invalid{value.Place("toleranz"), texts::BadTolerance(text)};
            // Through the held unit into the task's: "2 pm" for a task in nm gives 2 * 1 / 1000 =
            // 0.002.
            task.tolerance = {false, typed->number * unit->factor / task.unit->factor};
        }
    }
    if (auto decimals = value.Number("stellen")) {
        if (*decimals < 0 || *decimals > 6 || *decimals != std::floor(*decimals))
            throw Invalid{value.Place("stellen"), std::string(texts::BadDecimals)};
        task.decimals = static_cast<int>(*decimals);
    }
}

// Takes the document besides the Entry because a faulty answer is reported at its own line, found
// by its index in the pointer, as in "/aufgaben/0/auswahl/antworten/1".
void ReadChoice(const ReadDocument& document, const Entry& choice, Task& task)
{
    choice.Allow({"antworten", "richtig"});
    if (!choice.Has("antworten"))
        throw Invalid{choice.Line(), texts::MissingKey("antworten")};
    const Json& answers = choice.At("antworten");
    if (!answers.is_array() || answers.size() < 2)
        throw Invalid{choice.Place("antworten"), std::string(texts::TooFewChoices)};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!answers[i].is_string() || answers[i].get<std::string>().empty())
            throw Invalid{document.LineOf(choice.PointerOf("antworten") + "/" + std::to_string(i)),
                          texts::TextExpected("antworten")};
        task.choices.push_back(answers[i].get<std::string>());
    }
    const auto right = choice.Number("richtig");
    if (!right)
        throw Invalid{choice.Line(), texts::MissingKey("richtig")};
    // Tested against the answers just read, so "antworten" has to come first. Fractions and
    // numbers outside 1 to the count are refused before the cast.
    if (*right < 1 || *right > static_cast<double>(task.choices.size()) || *right != std::floor(*right))
        throw Invalid{choice.Place("richtig"), texts::BadSolution(task.choices.size())};
    // The sheet counts from 1, `solution` from 0: "richtig": 2 is choices[1].
    task.solution = static_cast<int>(*right) - 1;
}

// "art" is read before the keys are checked because each kind allows a different set: "punkte" is
// fine for a "messreihe" and a typing error in a "karte".
void ReadAction(const Entry& action, Task& task)
{
    const std::string kind = action.Text("art", true);
    Action& a = task.action;
    if (kind == "messreihe") {
        action.Allow({"art", "achse", "von", "bis", "punkte", "spannung", "einfall", "detektor", "kristall"});
        a.kind = ActionKind::Series;
        a.axis = AxisOf(action);
        RangeOf(action, a.axis, a.from, a.to);
        a.at = WishOf(action);
        if (auto points = action.Number("punkte")) {
            // Whole numbers from 2 to 2000. Without the key `points` keeps the default of Action.
            if (*points < 2 || *points != std::floor(*points) || *points > 2000)
                throw Invalid{action.Place("punkte"), std::string(texts::BadPoints)};
            a.points = static_cast<int>(*points);
        }
    } else if (kind == "einstellung") {
        action.Allow({"art", "spannung", "einfall", "detektor", "kristall"});
        a.kind = ActionKind::Setting;
        a.at = WishOf(action);
        // Asks whether each wish is present, not what it says, so "raumgitter" alone is enough
        // although it stores false. A wish with nothing set would match whatever the apparatus
        // shows, and the task would be solved at once.
        if (!a.at.voltage && !a.at.incidence && !a.at.detector && !a.at.surfaceOnly)
            throw Invalid{action.Line(), std::string(texts::EmptySetting)};
    } else if (kind == "karte") {
        action.Allow({"art", "einfall", "kristall"});
        a.kind = ActionKind::Map;
        a.at = WishOf(action);
    } else {
        throw Invalid{action.Place("art"), texts::UnknownAction(kind)};
    }
}

// `index` counts from 0 as in the JSON pointer, while the names made up from it count from 1: the
// task at index 2 without an id becomes "aufgabe-3".
Task ReadTask(const ReadDocument& document, const Json& value, std::size_t index)
{
    const std::string pointer = "/aufgaben/" + std::to_string(index);
    const Entry entry(document, value, pointer, "Aufgabe");
    entry.Allow({"id", "titel", "text", "hinweis", "bestaetigung", "wert", "auswahl", "handlung"});
    Task task;
    task.line = entry.Line();
    task.id = entry.Text("id", false);
    // Such an id depends on the position, so putting a task in front changes it and with it the
    // sheet's Key. It may also equal an id written elsewhere, which ParseWorksheet then refuses as
    // a duplicate.
    if (task.id.empty())
        task.id = "aufgabe-" + std::to_string(index + 1);
    task.title = entry.Text("titel", false);
    if (task.title.empty())
        task.title = texts::TaskNumber(index + 1);
    task.text = entry.Text("text", true);
    task.hint = entry.Text("hinweis", false);
    task.confirmation = entry.Text("bestaetigung", false);
    // Exactly one of the three must be there. Counting them tells none from several, which have
    // different messages, and lets the last branch below take "handlung" for granted.
    const int kinds = int(entry.Has("wert")) + int(entry.Has("auswahl")) + int(entry.Has("handlung"));
    if (kinds != 1)
        throw Invalid{entry.Line(), std::string(kinds == 0 ? texts::NoTaskKind : texts::TwoTaskKinds)};
    if (entry.Has("wert")) {
        task.kind = TaskKind::Value;
        ReadValue(Entry(document, entry.At("wert"), entry.PointerOf("wert"), "wert"), task);
    } else if (entry.Has("auswahl")) {
        task.kind = TaskKind::Choice;
        ReadChoice(document, Entry(document, entry.At("auswahl"), entry.PointerOf("auswahl"), "auswahl"), task);
    } else {
        task.kind = TaskKind::Action;
        ReadAction(Entry(document, entry.At("handlung"), entry.PointerOf("handlung"), "handlung"), task);
    }
    return task;
}

}  // namespace

// An empty wish agrees with whatever is set; the others must be equal. Exact comparison works
// because Held has put the values on the grid as whole numbers.
bool SettingWish::Matches(const ApparatusSetting& setting) const
{
    return (!voltage || *voltage == setting.voltage) && (!incidence || *incidence == setting.incidence) &&
           (!detector || *detector == setting.detector) && (!surfaceOnly || *surfaceOnly == setting.surfaceOnly);
}

ApparatusSetting SettingWish::Completed() const
{
    // Starts from the defaults of ApparatusSetting, which stay wherever nothing is wished.
    ApparatusSetting setting;
    setting.voltage = voltage.value_or(setting.voltage);
    // Has to be settled before surfaceOnly, whose default depends on it: a wish for incidence 0
    // alone gives the surface grating, one for another angle does not.
    setting.incidence = incidence.value_or(setting.incidence);
    setting.detector = detector.value_or(setting.detector);
    // As the window chooses: the surface grating at normal incidence.
    setting.surfaceOnly = surfaceOnly.value_or(setting.incidence == 0);
    return setting;
}

// Depends on the title and on the ids, texts and order of the tasks. Changing a hint, a tolerance
// or a solution keeps the key; correcting a letter in a task's text gives a new one.
std::string Worksheet::Key() const
{
    std::string all = title;
    for (const Task& task : tasks)
        all += "\n" + task.id + "\n" + task.text;
    // FNV-1a: short, and the same in every build.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : all) {
        hash ^= c;
        // Unsigned arithmetic wraps at 64 bits by definition, so an overflow here is intended and
        // gives the same result everywhere.
        hash *= 1099511628211ull;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string key;
    // Four bits at a time from the top: i = 0 shifts by 60, i = 15 by 0. Leading zeros are kept,
    // so the key has 16 characters.
    for (int i = 0; i < 16; ++i)
        key += digits[(hash >> (60 - 4 * i)) & 15];
    return key;
}

std::string SheetError::Text() const
{
    return texts::LineMessage(line, message);
}

// Gives either a complete sheet or the first error, never a sheet read in part.
std::variant<Worksheet, SheetError> ParseWorksheet(std::string_view text)
{
    auto read = ReadJsonWithComments(text);
    if (auto* error = std::get_if<ReadError>(&read))
        return SheetError{error->line, error->message};
    // Refers into `read`, and the Entry objects refer into it in turn, so `read` must stay alive
    // and unchanged until the sheet is finished. The sheet itself holds copies.
    const ReadDocument& document = std::get<ReadDocument>(read);
    try {
        const Entry top(document, document.value, "", "Arbeitsblatt");
        top.Allow({"format", "titel", "einleitung", "aufgaben"});
        // A sheet without "format" is taken as format 1; one that names another number is refused
        // before its tasks are read.
        if (auto format = top.Number("format"); format && *format != 1)
            throw Invalid{top.Place("format"), std::string(texts::UnknownFormat)};
        Worksheet sheet;
        sheet.title = top.Text("titel", true);
        sheet.introduction = top.Text("einleitung", false);
        if (!top.Has("aufgaben"))
            throw Invalid{top.Line(), texts::MissingKey("aufgaben")};
        const Json& tasks = top.At("aufgaben");
        if (!tasks.is_array() || tasks.empty())
            throw Invalid{top.Place("aufgaben"), std::string(texts::NoTasks)};
        std::set<std::string> ids;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            Task task = ReadTask(document, tasks[i], i);
            // insert tells whether the id was new. It runs after ReadTask, so made-up ids are
            // compared as well, and the error names the line of the later of the two tasks.
            if (!ids.insert(task.id).second)
                throw Invalid{task.line, texts::DuplicateId(task.id)};
            sheet.tasks.push_back(std::move(task));
        }
        return sheet;
    } catch (const Invalid& invalid) {
        return SheetError{invalid.line, invalid.message};
    }
}

}  // namespace beugung::worksheet
