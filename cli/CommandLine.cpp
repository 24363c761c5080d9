/*
 * Turns program arguments into a checked job in two passes, and builds the help text from the same
 * option table. The first pass checks the shape of the arguments, lets CLI11 sort them into text
 * slots parallel to the table, and copies what was given into a CommandLine. The second pass
 * converts those texts to numbers and combines them into a single reading, a scan or a map,
 * throwing a ProblemError at the first conflict. Both public steps return that first mistake as a
 * Problem value. A new option needs a table row, a CommandLine member and handling in the second
 * pass.
 */
#include "CommandLine.h"

#include "Messages.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace beugung::cli {

namespace {

// One row per option: where its text goes, and how --help presents it.
struct KnownOption {
    std::string_view name;                          // "--voltage"
    // A pointer to the CommandLine member this row fills. In each row exactly one of text and flag
    // is set; the code tests flag first and takes a null flag to mean that text can be written
    // through.
    std::optional<std::string> CommandLine::*text;  // nothing for a switch
    bool CommandLine::*flag;
    const char* typeName;  // what --help shows as the value; nothing for a switch
    // Its text in --help. A setting's option says the setting's label and the
    // values it accepts before this, and its start value after it.
    const char* help;
    // When set, HelpOf builds the description from the setting's own label, limits and start
    // value, so the help follows a change of those limits.
    const SettingDescription* setting = nullptr;
    std::string_view shortName = {};  // "-h", the only short form
};

// In the order of --help.
constexpr std::array<KnownOption, 19> Options{{
    {VoltageSetting.option, &CommandLine::voltage, nullptr, "VOLT", "", &VoltageSetting},
    {IncidenceSetting.option, &CommandLine::incidence, nullptr, "GRAD", "", &IncidenceSetting},
    {DetectorSetting.option, &CommandLine::detector, nullptr, "GRAD", ",\npositiv jenseits des Lots",
     &DetectorSetting},
    {"--lattice", &CommandLine::lattice, nullptr, "auto|surface|space",
     "Nickelkristall: auto = wie im Fenster, bei Einfallswinkel 0 als\n"
     "2D-Reflexionsgitter, sonst als Raumgitter (Vorgabe); surface = nur die\n"
     "oberste Atomlage streut; space = alle 40 Lagen"},
    {"--inner-potential", &CommandLine::innerPotential, nullptr, "VOLT",
     "inneres Potential V\u2080 des Kristalls, 0 bis 30 in Schritten von 0.1\n"
     "(Vorgabe 0): die Elektronen werden an der Oberfl\u00E4che gebrochen,\n"
     "im Raumgitter mit der Wellenl\u00E4nge zu U + V\u2080; etwa 12.9 f\u00FCr Nickel"},
    {"--scan", &CommandLine::scan, nullptr, "detector|voltage|incidence",
     "durchl\u00E4uft eine Einstellung, die anderen bleiben fest, und gibt CSV\n"
     "aus: Kopfzeile, dann je Punkt Wert, Intensit\u00E4tsanzeige und Intensity"},
    {"--from", &CommandLine::from, nullptr, "WERT", "Anfang des Bereichs von --scan (Vorgabe: Anfang der Skala)"},
    {"--to", &CommandLine::to, nullptr, "WERT",
     "Ende des Bereichs von --scan, eingeschlossen, wenn es auf dem\n"
     "Raster liegt (Vorgabe: Ende der Skala)"},
    {"--step", &CommandLine::step, nullptr, "WERT",
     "Schrittweite von --scan (Vorgabe: 0.1 Grad beim Detektor, sonst 1)"},
    {"--plot", &CommandLine::plot, nullptr, "DATEI.svg|.png",
     "zeichnet die Kurven von --scan in ein Bild statt CSV auszugeben:\n"
     "detector als Polardiagramm, voltage und incidence als Kurve"},
    {"--size", &CommandLine::size, nullptr, "BxH", "Bildgr\u00F6\u00DFe von --plot in Pixeln (Vorgabe 1200x900)"},
    {"--output", &CommandLine::output, nullptr, "DATEI",
     "schreibt die Ausgabe in die Datei statt auf die Standardausgabe\n"
     "(- ist die Standardausgabe); eine vorhandene Datei wird erst\n"
     "ersetzt, wenn alles geschrieben ist, eine Verkn\u00FCpfung bleibt\n"
     "erhalten, eine Pipe oder ein Ger\u00E4t wird direkt beschrieben,\n"
     "eine schreibgesch\u00FCtzte Datei nicht ersetzt"},
    {"--map", nullptr, &CommandLine::map, nullptr,
     "die Karte der zeitlich gemittelten Intensit\u00E4t \u00FCber Spannung und\n"
     "Detektorwinkel beim Einfallswinkel von --incidence: CSV\n"
     "(voltage,detector,mean_intensity) oder mit --plot ein Bild, in dem\n"
     "--voltage und --detector markiert sind"},
    {"--voltage-range", &CommandLine::voltageRange, nullptr, "VON:BIS[:SCHRITT]", "Spannungen der Karte von --map in V"},
    {"--detector-range", &CommandLine::detectorRange, nullptr, "VON:BIS[:SCHRITT]",
     "Detektorwinkel der Karte von --map in Grad"},
    {"--json", nullptr, &CommandLine::json, nullptr, "gibt die Anzeigen als ein JSON-Objekt aus"},
    {"--decimal-comma", nullptr, &CommandLine::decimalComma, nullptr,
     "CSV f\u00FCr deutsche Tabellenprogramme: Semikolon zwischen den\n"
     "Feldern, Dezimalkomma in den Zahlen"},
    {"--average", nullptr, &CommandLine::average, nullptr,
     "mit --scan auch die zeitlich gemittelte Intensit\u00E4t: eine Spalte\n"
     "mean_intensity, im Bild gestrichelte Kurven \u201Ezeitlich gemittelt\u201C"},
    {"--help", nullptr, &CommandLine::help, nullptr, "zeigt diese Hilfe", nullptr, "-h"},
}};

// The default grid of the map along one setting, from its one description.
map::Axis DefaultMapAxis(SettingKind kind)
{
    // A default-constructed grid is the source of the defaults, so the help text and the checks
    // agree. Only voltage is told apart: any other kind, incidence included, gets the detector
    // axis.
    const map::MapGrid grid;
    return kind == SettingKind::Voltage ? grid.voltage : grid.detector;
}

// "8:640:2", "-90:90:1".
std::string MapRangeText(SettingKind kind)
{
    // The three numbers are held units and are converted for display, so a detector step held as
    // 10 tenths appears as "1", the form ParseRange accepts.
    const map::Axis axis = DefaultMapAxis(kind);
    return DisplayValue(kind, axis.from) + ":" + DisplayValue(kind, axis.to) + ":" + DisplayValue(kind, axis.step);
}

// Matches whole names only, no abbreviations. The result points into the constant table, so it
// stays valid for the whole run; an unknown name gives null.
const KnownOption* Find(std::string_view name)
{
    // The test for an empty short name keeps an empty argument name from matching the rows that
    // have no short form.
    for (const KnownOption& option : Options)
        if (name == option.name || (!option.shortName.empty() && name == option.shortName))
            return &option;
    return nullptr;
}

// "Beschleunigungsspannung U: ganze Volt von 8 bis 640 (Vorgabe 54)".
std::string HelpOf(const KnownOption& option)
{
    // These two rows have no setting attached, yet their default comes from the map's grid. They
    // must be handled before the null check below, which would return the help without a default.
    if (option.name == "--voltage-range" || option.name == "--detector-range")
        return std::string(option.help) + " (Vorgabe " +
               MapRangeText(option.name == "--voltage-range" ? SettingKind::Voltage : SettingKind::Detector) + ")";
    if (option.setting == nullptr)
        return option.help;
    const SettingDescription& setting = *option.setting;
    return std::string(setting.label) + ": " + AcceptedValues(setting.kind) + option.help + " (Vorgabe " +
           DisplayValue(setting.kind, setting.initial) + ")";
}

// What the parser would take for an option rather than a value. A single
// dash is left to the values: "-3" is a detector angle.
bool LooksLikeOption(std::string_view argument)
{
    // rfind with position 0 can match only at the start, so this is a prefix test. A bare "--"
    // counts as an option too, and is therefore never accepted as a value in the next argument.
    return argument.rfind("--", 0) == 0 || argument == "-h";
}

// Leaves the setting and other fields at their defaults; Refuse fills those in for mistakes found
// in the values.
Problem MakeProblem(Fault fault, std::string option, std::string text = {})
{
    Problem problem;
    problem.fault = fault;
    problem.option = std::move(option);
    problem.text = std::move(text);
    return problem;
}

// The mistakes in the shape of the command line that the parser would word
// misleadingly or let pass: a value option followed by another option or by
// nothing, a switch with "=value", an option twice.
std::optional<Problem> CheckShape(const std::vector<std::string>& arguments)
{
    // Counts under the long name from the table, so "-h --help" is a repeat just like "--help
    // --help". The keys are views of the table's constant names and cannot dangle.
    std::map<std::string_view, int> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--")
            break;  // what follows is no option; the parser reports it
        // The parser would split "-h=x" or "-hx" into -h and a stray "-=x".
        if (argument.size() > 2 && argument.rfind("-h", 0) == 0)
            return MakeProblem(Fault::TakesNoValue, "--help", argument);
        if (!LooksLikeOption(argument))
            continue;
        // Without "=" the position is npos and substr keeps the whole argument. For "--voltage=54"
        // it is 9, which leaves "--voltage" to look up.
        const std::size_t equals = argument.find('=');
        const KnownOption* option = Find(std::string_view(argument).substr(0, equals));
        if (option == nullptr)
            continue;  // an unknown option, reported by the parser
        if (++seen[option->name] > 1)
            return MakeProblem(Fault::Repeated, std::string(option->name));
        if (option->flag != nullptr) {
            if (equals != std::string::npos)
                return MakeProblem(Fault::TakesNoValue, std::string(option->name), argument);
            continue;
        }
        // An empty value is none: "--output=$UNSET --json" must not write
        // into a file named "--json", nor "--output=" take the next option.
        if (equals != std::string::npos) {
            // The "=" is the last character: "--output=" has it at 8 and a size of 9.
            if (equals + 1 == argument.size())
                return MakeProblem(Fault::MissingValue, std::string(option->name));
            continue;
        }
        // The end test must come first, since the two others read the next argument. "--detector
        // -3" passes here because a single dash does not look like an option.
        if (i + 1 == arguments.size() || LooksLikeOption(arguments[i + 1]) || arguments[i + 1].empty())
            return MakeProblem(Fault::MissingValue, std::string(option->name));
        // Steps over the value so that it is not examined as an argument itself. Otherwise
        // "--output -hx" would be refused as a help switch with a value.
        ++i;
    }
    return std::nullopt;
}

// The places CLI11 writes to: slot i in both arrays belongs to row i of Options, and a row uses
// just one of the two. The parser keeps references to these slots, so the object must stay in
// place and outlive the app built on it.
struct Texts {
    std::array<std::string, Options.size()> values;
    std::array<bool, Options.size()> flags{};
};

// Builds the parser from the option table, bound to the caller's texts. Help and parsing share it,
// so an option shown in the help is also one that is parsed.
std::unique_ptr<CLI::App> MakeApp(Texts& texts)
{
    auto app = std::make_unique<CLI::App>(
        "Elektronenbeugung an einem Nickelkristall: berechnet die Intensit\u00E4t am Detektor, "
        "wie das Fenster des Programms sie anzeigt.",
        "beugung");
    app->get_formatter()->label("Usage", "Aufruf");
    app->get_formatter()->label("OPTIONS", "OPTIONEN");
    app->get_formatter()->column_width(30);
    // These defaults are copied into an option when it is added, so the group has to be set before
    // the loop below.
    app->option_defaults()->group("Optionen");
    // CLI11 registers its own "-h,--help" on construction. Left in place, it would clash with the
    // row of the same names and make adding that row throw.
    app->set_help_flag();  // --help is a row of Options like any switch
    // Without this, parse would throw on an unknown argument, and the catch in ParseCommandLine
    // would reduce it to a general problem that no longer names the argument.
    app->allow_extras();   // unknown arguments are reported in German

    for (std::size_t i = 0; i < Options.size(); ++i) {
        const KnownOption& option = Options[i];
        std::string names(option.name);
        // CLI11 takes alternative names as one comma-separated string, here "-h,--help".
        if (!option.shortName.empty())
            names = std::string(option.shortName) + "," + names;
        if (option.flag != nullptr)
            app->add_flag(names, texts.flags[i], HelpOf(option));
        else
            app->add_option(names, texts.values[i], HelpOf(option))->type_name(option.typeName);
    }
    app->footer(
        "Zahlen mit Dezimalpunkt. Ohne --scan: die Anzeigen des Fensters, eine je Zeile.\n"
        "Mit --scan darf eine der anderen Einstellungen bis zu 16 Werte haben, durch /\n"
        "getrennt (--detector 40/50.7; bei --voltage und --incidence auch durch Kommas:\n"
        "--voltage 44,54,64): eine Kurve je Wert. Strg+C bricht eine Abtastung ab.\n"
        "Beispiele:\n"
        "  beugung\n"
        "  beugung --voltage 64 --detector 45.3 --json\n"
        "  beugung --lattice space --scan voltage --from 20 --to 200 --step 2 --output kurve.csv\n"
        "  beugung --scan incidence --decimal-comma --output einfall.csv\n"
        "  beugung --scan detector --voltage 44,48,54,60,64 --plot polar.png\n"
        "  beugung --scan voltage --detector 40/50.7 --plot spannung.svg\n"
        "  beugung --map --lattice surface --incidence 0 --plot karte.png\n"
        "Exit-Status: 0 fertig, 1 Ausgabe nicht schreibbar, 2 Fehler in der Befehlszeile\n"
        "(eine Zeile auf stderr), 128 + Signal nach Strg+C (130), SIGTERM oder SIGHUP,\n"
        "sofort, auch beim Warten auf eine volle Pipe.\n");
    return app;
}

}  // namespace

// The app serves only to format the text; nothing is parsed, and the slots stay empty.
std::string HelpText()
{
    Texts texts;
    return MakeApp(texts)->help();
}

std::variant<CommandLine, Problem> ParseCommandLine(const std::vector<std::string>& arguments)
{
    // Has to run before the parser: the code below relies on values being present, switches having
    // none and no option appearing twice.
    if (std::optional<Problem> problem = CheckShape(arguments))
        return *problem;

    // Declared before the app so that it is destroyed after it, as the app refers to these slots.
    Texts texts;
    const auto app = MakeApp(texts);
    // CLI11 takes arguments from the back of the vector, so the first one must stand last. It also
    // changes the vector, which is why a copy is passed.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());  // as CLI11 takes them
    try {
        app->parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Missing values, switches with values and repeats are found by
        // CheckShape above, unknown options come back as leftovers below.
        // Anything else the parser might object to is refused in our words:
        // its own are English.
        return MakeProblem(Fault::Unparsable, {});
    }
    // The parser keeps a "--" among the leftovers; what follows it is no
    // option, however it looks.
    bool afterDashes = false;
    // The loop ends at the first leftover that is not the separating "--", so only one mistake is
    // reported. A "--" with nothing after it passes without a problem.
    for (const std::string& argument : app->remaining()) {
        if (argument == "--" && !afterDashes) {
            afterDashes = true;
            continue;
        }
        // "-x" is an unknown option, while a lone "-" is an unexpected argument because it has
        // just one character. After "--", even "--json" is an unexpected argument.
        const bool option = !afterDashes && argument.size() > 1 && argument.front() == '-';
        return MakeProblem(option ? Fault::UnknownOption : Fault::UnexpectedArgument, {}, argument);
    }

    CommandLine line;
    // Copies by row index, the same order in which MakeApp bound the slots. The count decides
    // whether a text was given; an option left out stays nullopt, which the checks later use to
    // tell it from a given one.
    for (std::size_t i = 0; i < Options.size(); ++i) {
        const KnownOption& option = Options[i];
        if (option.flag != nullptr)
            line.*option.flag = texts.flags[i];
        else if (app->get_option(std::string(option.name))->count() > 0)
            line.*option.text = texts.values[i];
    }
    return line;
}

namespace {

// The one way out of the checks in this section: it throws, so the code after a call can rely on
// the tested condition. CheckCommandLine turns the exception back into a returned Problem.
[[noreturn]] void Refuse(Fault fault, std::string option, std::string text = {},
                         SettingKind setting = SettingKind::Detector, std::string other = {})
{
    Problem problem = MakeProblem(fault, std::move(option), std::move(text));
    problem.setting = setting;
    problem.other = std::move(other);
    throw ProblemError(std::move(problem));
}

// "8:640:2", "-90:90:0.5", "20:200": a range of the map along one setting.
map::Axis ParseRange(SettingKind kind, const std::string& text, const std::string& option)
{
    // Splitting keeps empty parts: "8:640:2" gives "8", "640" and "2", while "8::2" gives an empty
    // middle part that is then judged as a value. The last part has no colon after it and is added
    // after the loop.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));
    if (parts.size() < 2 || parts.size() > 3)
        Refuse(Fault::BadRange, option, text, kind);
    // Starts from the default axis so that a range of only two parts keeps the default step.
    map::Axis axis = DefaultMapAxis(kind);
    axis.from = ParseSettingValue(kind, parts[0], option);
    axis.to = ParseSettingValue(kind, parts[1], option);
    // Equal ends are refused as well, so the span used to limit the step below is at least 1.
    if (axis.from >= axis.to)
        Refuse(Fault::BadRange, option, text, kind);
    if (parts.size() == 3) {
        // The step must be in the same held units as the ends. For "-90:90:0.5" the detector's
        // step is read in tenths as 5, against a span of 1800; for voltage it is read as a whole
        // number.
        const std::optional<int> step =
            Describe(kind).unitsPerShown == 1 ? ParseWhole(parts[2]) : ParseTenths(parts[2]);
        if (!step || *step < 1 || *step > axis.to - axis.from)
            Refuse(Fault::BadRange, option, text, kind);
        axis.step = *step;
    }
    return axis;
}

// The counterpart of Check for --map, which hands over before looking at any other option but
// --help. It refuses what a map cannot use, reads the fixed settings and the two ranges, and
// returns a job with neither scan nor json set.
Job CheckMap(const CommandLine& line)
{
    const std::pair<const char*, bool> notWithMap[] = {
        {"--scan", line.scan.has_value()}, {"--from", line.from.has_value()}, {"--to", line.to.has_value()},
        {"--step", line.step.has_value()}, {"--json", line.json},              {"--average", line.average}};
    for (const auto& [name, given] : notWithMap)
        if (given)
            Refuse(Fault::NotWithMap, name);
    const LatticeMode lattice = line.lattice ? ParseLattice(*line.lattice) : LatticeMode::Auto;

    // One value each: the incidence of the whole map, and the setting it marks.
    const std::pair<SettingKind, const std::optional<std::string>*> texts[] = {
        {SettingKind::Voltage, &line.voltage},
        {SettingKind::Incidence, &line.incidence},
        {SettingKind::Detector, &line.detector}};
    // A setting that is not given keeps the value ApparatusSetting starts with.
    ApparatusSetting fixed;
    for (const auto& [setting, text] : texts) {
        if (!*text)
            continue;
        const std::string option(Describe(setting).option);
        // A detector text with a comma skips the list test, so that "50,7" reaches
        // ParseSettingValue and is refused as a decimal comma rather than as several values.
        if (setting != SettingKind::Detector || (*text)->find(',') == std::string::npos)
            if (IsList(setting, **text))
                Refuse(Fault::ListWithoutScan, option, **text, setting);
        SetValue(fixed, setting, ParseSettingValue(setting, **text, option));
    }

    MapJob map;
    map.grid.incidence = fixed.incidence;
    // Must follow the loop above, because auto depends on the final incidence. One answer serves
    // the whole map, as incidence does not vary within it.
    map.grid.surfaceOnly = SurfaceOnlyAt(lattice, fixed.incidence);
    map.grid.innerPotential = line.innerPotential ? ParseInnerPotential(*line.innerPotential) : 0;
    map.grid.voltage = DefaultMapAxis(SettingKind::Voltage);
    map.grid.detector = DefaultMapAxis(SettingKind::Detector);
    if (line.voltageRange)
        map.grid.voltage = ParseRange(SettingKind::Voltage, *line.voltageRange, "--voltage-range");
    if (line.detectorRange)
        map.grid.detector = ParseRange(SettingKind::Detector, *line.detectorRange, "--detector-range");
    // Checked only once both ranges are final, since the number of points depends on the two axes
    // together.
    if (map.grid.points() > map::MaxMapPoints)
        Refuse(Fault::TooManyPoints, "--map", std::to_string(map.grid.points()));
    map.voltage = fixed.voltage;
    map.detector = fixed.detector;

    Job job;
    if (line.output && *line.output != "-")
        job.output = line.output;
    if (line.size && !line.plot)
        Refuse(Fault::OnlyWithPlot, "--size");
    if (line.plot && line.decimalComma)
        Refuse(Fault::NotWithPlot, "--decimal-comma");
    // Tests the option as typed, not job.output, so "--output -" is refused together with --plot
    // too.
    if (line.plot && line.output)
        Refuse(Fault::NotWithPlot, "--output");
    if (line.plot) {
        if (!PictureFormatOf(*line.plot))
            Refuse(Fault::BadPictureName, "--plot", *line.plot);
        job.plot = line.plot;
        if (line.size)
            job.size = ParseSize(*line.size);
    }
    job.decimalComma = line.decimalComma;
    job.map = map;
    return job;
}

// Decides the mode first, then the settings, then the options that depend on the mode. The order
// determines which mistake is reported when there are several.
Job Check(const CommandLine& line)
{
    Job job;
    job.help = line.help;
    // Help wins over everything else: "--help --voltage abc" returns here, before the bad voltage
    // is read.
    if (job.help)
        return job;
    if (line.map)
        return CheckMap(line);
    for (const auto& [name, given] : {std::pair{"--voltage-range", line.voltageRange.has_value()},
                                      std::pair{"--detector-range", line.detectorRange.has_value()}})
        if (given)
            Refuse(Fault::OnlyWithMap, name);

    // Stays empty without --scan, and that is what separates a single reading from a scan in the
    // rest of the function.
    std::optional<SettingKind> axis;
    if (line.scan) {
        axis = SettingNamed(*line.scan);
        if (!axis)
            Refuse(Fault::BadScanName, "--scan", *line.scan);
    }
    const LatticeMode lattice = line.lattice ? ParseLattice(*line.lattice) : LatticeMode::Auto;

    // The settings held fixed. With --scan one of them may list several
    // values, one curve each.
    const std::pair<SettingKind, const std::optional<std::string>*> texts[] = {
        {SettingKind::Voltage, &line.voltage},
        {SettingKind::Incidence, &line.incidence},
        {SettingKind::Detector, &line.detector}};
    ApparatusSetting fixed;
    std::optional<SettingKind> listed;
    std::vector<int> listValues;
    for (const auto& [setting, text] : texts) {
        if (!*text)
            continue;
        const std::string option(Describe(setting).option);
        // An empty optional equals no setting, so this can only apply with --scan.
        if (axis == setting)
            Refuse(Fault::ScannedAndGiven, option, {}, setting);
        if (!axis) {
            // A decimal comma is named as such before "several values".
            if (setting != SettingKind::Detector || (*text)->find(',') == std::string::npos)
                if (IsList(setting, **text))
                    Refuse(Fault::ListWithoutScan, option, **text, setting);
            SetValue(fixed, setting, ParseSettingValue(setting, **text, option));
            continue;
        }
        const std::vector<int> values = ParseSettingList(setting, **text, option);
        // The first value goes into the shared setting. For a single value that is final; for a
        // list such as "44/48/54" it puts in 44, which is replaced curve by curve further down.
        SetValue(fixed, setting, values.front());
        if (values.size() > 1) {
            // A list of one does not count: "--voltage 44,54 --detector 50" has one list and is
            // accepted, "--voltage 44,54 --detector 40/50" has two and is refused.
            if (listed)
                Refuse(Fault::TwoLists, option, {}, setting, std::string(Describe(*listed).option));
            listed = setting;
            listValues = values;
        }
    }
    // Needs the incidence read in the loop above. With a list of incidences this holds only for
    // the first value and is worked out again for each curve.
    fixed.surfaceOnly = SurfaceOnlyAt(lattice, fixed.incidence);
    fixed.innerPotential = line.innerPotential ? ParseInnerPotential(*line.innerPotential) : 0;
    job.json = line.json;
    // "-" is standard output, as in most tools.
    if (line.output && *line.output != "-")
        job.output = line.output;

    if (!axis) {
        // Options that would have no effect on a single reading are refused instead of being
        // ignored.
        const std::pair<const char*, bool> scanOnly[] = {
            {"--from", line.from.has_value()}, {"--to", line.to.has_value()},
            {"--step", line.step.has_value()}, {"--plot", line.plot.has_value()},
            {"--size", line.size.has_value()}, {"--decimal-comma", line.decimalComma},
            {"--average", line.average}};
        for (const auto& [name, given] : scanOnly)
            if (given)
                Refuse(Fault::OnlyWithScan, name);
        job.single = fixed;
        return job;
    }

    if (line.json)
        Refuse(Fault::NotWithScan, "--json");
    if (line.size && !line.plot)
        Refuse(Fault::OnlyWithPlot, "--size");
    if (line.plot && line.decimalComma)
        Refuse(Fault::NotWithPlot, "--decimal-comma");
    if (line.plot && line.output)
        Refuse(Fault::NotWithPlot, "--output");

    ScanJob scan;
    scan.axis = *axis;
    // Starts with the full scale and its default step; the three options then replace their own
    // part independently.
    scan.range = FullRange(*axis);
    if (line.from)
        scan.range.from = ParseSettingValue(*axis, *line.from, "--from");
    if (line.to)
        scan.range.to = ParseSettingValue(*axis, *line.to, "--to");
    if (line.step)
        scan.range.step = ParseSettingStep(*axis, *line.step);
    // Compares after the defaults are in, so one end alone can fail: with --scan voltage, "--from
    // 640" meets the scale's own end at 640.
    if (scan.range.from >= scan.range.to)
        Refuse(Fault::EmptyRange, "--from", DisplayValue(*axis, scan.range.from), *axis,
               DisplayValue(*axis, scan.range.to));
    scan.curveAxis = listed.value_or(DefaultCurveAxis(*axis));
    // The surfaceOnly flag of a curve is settled for one incidence, which a scan over incidence
    // leaves behind. This records that the lattice was left on auto, whatever the scanned setting
    // is.
    scan.latticeFollowsIncidence = lattice == LatticeMode::Auto;
    scan.average = line.average;
    if (listed) {
        for (int value : listValues) {
            // Copies the shared settings, so the curves differ in the listed value and, on auto,
            // possibly in the lattice: "--incidence 0,10" gives a surface curve and then a
            // space-lattice curve.
            ApparatusSetting curve = fixed;
            SetValue(curve, *listed, value);
            curve.surfaceOnly = SurfaceOnlyAt(lattice, curve.incidence);
            scan.curves.push_back(curve);
        }
    } else {
        // Without a list there is still one curve, so a scan job never has an empty list of
        // curves.
        scan.curves.push_back(fixed);
    }
    job.scan = std::move(scan);
    job.decimalComma = line.decimalComma;

    if (line.plot) {
        if (!PictureFormatOf(*line.plot))
            Refuse(Fault::BadPictureName, "--plot", *line.plot);
        job.plot = line.plot;
        if (line.size)
            job.size = ParseSize(*line.size);
    }
    return job;
}

}  // namespace

std::variant<Job, Problem> CheckCommandLine(const CommandLine& line)
{
    // Only ProblemError becomes a returned Problem; any other exception, such as a failed
    // allocation, passes through to the caller.
    try {
        return Check(line);
    } catch (const ProblemError& error) {
        return error.problem();
    }
}

}  // namespace beugung::cli
