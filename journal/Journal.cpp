/*
 * Turns the changes of a curve session into checksummed text lines and such text back into a
 * session. Writer closes each line with its CRC, keeps the whole journal in log_ and passes on
 * either the new line or all of log_, depending on whether the last write succeeded. Read checks
 * and parses a text completely before it gives out entries. Assess combines Read with a trial
 * Replay to decide whether a found journal is removed, refused or offered.
 */
#include "Journal.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace beugung::journal {

namespace {

constexpr std::string_view Magic = "Elektronenbeugung-Messreihen";

// Leading zeros keep the length at the 16 digits Words::Double insists on: 1.0 becomes
// "3ff0000000000000". The seventeenth char is the terminator.
std::string Bits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

double FromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The order of the four fields must stay that of Words::Setting, which reads them back: voltage
// 54, incidence 0, detector 500 and surface only give "54 0 500 1".
std::string Setting(const ApparatusSetting& s)
{
    return std::to_string(s.voltage) + ' ' + std::to_string(s.incidence) + ' ' + std::to_string(s.detector) + ' ' +
           (s.surfaceOnly ? '1' : '0');
}

// The CRC covers the line without the " *". The ending takes 11 chars and a terminator; without
// the line feed it is the 10 that Read expects.
std::string Closed(std::string line)
{
    char crc[12];
    std::snprintf(crc, sizeof crc, " *%08x\n", static_cast<unsigned>(Crc32(line)));
    return line + crc;
}

// The words of one line, read front to back; any failure sticks.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}
    bool Fine() const { return fine_; }
    bool AtEnd() const { return fine_ && at_ == text_.size(); }

    // Skips exactly one space, and none at the start of the line, so a doubled or leading space
    // gives an empty word and fails. In "R 54" the first call returns "R" and stops at 1, the
    // second returns "54" and stops at 4, the end.
    std::string_view Word()
    {
        if (at_ < text_.size() && text_[at_] == ' ' && at_ > 0)
            ++at_;
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ' ')
            ++at_;
        if (at_ == from)
            fine_ = false;
        return text_.substr(from, at_ - from);
    }
    // The whole word must be a number within low and high; "12x" fails. A value comes back even
    // then, so callers have to ask Fine or AtEnd before they rely on it.
    template <typename T>
    T Integer(T low, T high, int base = 10)
    {
        const std::string_view word = Word();
        T value{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
        if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
            fine_ = false;
        return value;
    }
    double Double()
    {
        const std::string_view word = Word();
        if (word.size() != 16)
            fine_ = false;
        std::uint64_t bits = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), bits, 16);
        if (error != std::errc() || end != word.data() + word.size())
            fine_ = false;
        return FromBits(bits);
    }
    // The limits are those of the setting itself, so a value outside them fails the line even
    // where its CRC is right.
    int Value(SettingKind kind)
    {
        const SettingDescription& d = Describe(kind);
        return Integer(d.min, d.max);
    }
    ApparatusSetting Setting()
    {
        ApparatusSetting s;
        s.voltage = Value(SettingKind::Voltage);
        s.incidence = Value(SettingKind::Incidence);
        s.detector = Value(SettingKind::Detector);
        s.surfaceOnly = Integer(0, 1) == 1;
        return s;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool fine_ = true;
};

}  // namespace

std::uint32_t Crc32(std::string_view data)
{
    // Built once, at the first call. Each entry is what eight single-bit steps make of one byte:
    // 128 is shifted to 1 in seven steps, and the eighth gives 0xEDB88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data)
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

Writer::Writer(Store& store, std::int64_t startedAt) : store_(store) { Restart(startedAt); }

// Touches only memory. With stored_ false the first Add writes header and line together as a fresh
// journal, so a run without changes leaves nothing in the store.
void Writer::Restart(std::int64_t startedAt)
{
    log_ = Closed(std::string(Magic) + ' ' + std::to_string(Version) + ' ' + std::to_string(startedAt));
    stored_ = false;
    discarded_ = false;
}

// The line joins log_ before the write is tried. If that write fails, the next Add sends log_ with
// both lines.
void Writer::Add(std::string line)
{
    if (discarded_)
        return;
    line = Closed(std::move(line));
    log_ += line;
    // Once a write failed, the store holds an older journal, or none: the
    // next one writes the whole journal again.
    stored_ = stored_ ? store_.Write(line, false) : store_.Write(log_, true);
}

void Writer::Recorded(const ApparatusSetting& setting, double intensity)
{
    Add("R " + Setting(setting) + ' ' + Bits(intensity));
    if (FirstRecorded) {
        // Moved out and cleared before the call, so that a reading recorded from within the
        // callback does not start it again.
        const std::function<void()> first = std::move(FirstRecorded);
        FirstRecorded = nullptr;
        first();
    }
}

void Writer::Cleared() { Add("L"); }
void Writer::Undone() { Add("Z"); }

void Writer::Computed(SettingKind axis, const ApparatusSetting& fixed, const std::vector<ComputedPoint>& points)
{
    std::string line = "K " + std::to_string(static_cast<int>(axis)) + ' ' + Setting(fixed) + ' ' +
                       std::to_string(points.size());
    // Two intensities and three spaces take 35 chars a point, which leaves five for the value.
    line.reserve(line.size() + points.size() * 40);
    for (const ComputedPoint& p : points)
        line += ' ' + std::to_string(p.value) + ' ' + Bits(p.intensity) + ' ' + Bits(p.meanIntensity);
    Add(std::move(line));
}

// log_ is kept: the next change finds stored_ false and writes the whole journal again.
void Writer::Saved()
{
    if (discarded_)
        return;
    store_.Remove();
    stored_ = false;
}

void Writer::Discard()
{
    store_.Remove();
    stored_ = false;
    discarded_ = true;
}

// All or nothing: each `return {}` gives the default state, Damaged, without entries. The entries
// gather in a local vector and reach contents only after the last line has passed.
Contents Read(std::string_view text)
{
    Contents contents;
    std::vector<Entry> entries;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break;  // the write a crash cut short
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t mark = line.rfind(" *");
        // 10 is " *" and eight digits: "L" with its checksum has the mark at 1 and a size of 11.
        if (mark == std::string_view::npos || line.size() - mark != 10)
            return {};
        std::uint32_t crc = 0;
        const auto [crcEnd, crcError] = std::from_chars(line.data() + mark + 2, line.data() + line.size(), crc, 16);
        line = line.substr(0, mark);
        // Cutting the line leaves its data pointer as it was, so mark + 10 still points to the end
        // of the checksum. Fewer than eight hexadecimal digits stop short of it.
        if (crcError != std::errc() || crcEnd != line.data() + mark + 10 || crc != Crc32(line))
            return {};
        Words words(line);
        if (first) {
            first = false;
            if (words.Word() != Magic)
                return {};
            const int version = words.Integer(1, 1 << 30);
            contents.startedAt = words.Integer<std::int64_t>(0, INT64_MAX);
            if (!words.Fine())
                return {};
            // Decided on the header alone, before the entries: a later format may have kinds that
            // would otherwise count as damage.
            if (version > Version) {
                contents.state = Contents::State::Newer;
                return contents;
            }
            continue;
        }
        Entry entry;
        const std::string_view kind = words.Word();
        if (kind == "R") {
            entry.setting = words.Setting();
            entry.intensity = words.Double();
        } else if (kind == "L") {
            entry.kind = Entry::Kind::Clear;
        } else if (kind == "Z") {
            entry.kind = Entry::Kind::Undo;
        } else if (kind == "K") {
            entry.kind = Entry::Kind::Computed;
            entry.axis = static_cast<SettingKind>(words.Integer(0, 2));
            entry.setting = words.Setting();
            const std::size_t count = words.Integer<std::size_t>(0, 100000);
            // Stops at the first word that fails, so a count larger than the line holds does not
            // run on, and an axis outside 0 to 2 never reaches Value.
            for (std::size_t i = 0; i < count && words.Fine(); ++i) {
                ComputedPoint p;
                p.value = words.Value(entry.axis);
                p.intensity = words.Double();
                p.meanIntensity = words.Double();
                entry.points.push_back(p);
            }
        } else {
            return {};
        }
        // AtEnd catches both a word that failed earlier and words left over, as in "L 3".
        if (!words.AtEnd())
            return {};
        entries.push_back(std::move(entry));
    }
    // Nothing whole written yet: a journal without entries.
    contents.state = Contents::State::Fine;
    contents.entries = std::move(entries);
    return contents;
}

// Goes through the session's own operations in the order written, since an undo means something
// only after what came before it.
void Replay(const std::vector<Entry>& entries, CurveSession& session)
{
    for (const Entry& entry : entries) {
        switch (entry.kind) {
        case Entry::Kind::Record:
            session.Record(entry.setting, entry.intensity);
            break;
        case Entry::Kind::Clear:
            session.Clear();
            break;
        case Entry::Kind::Undo:
            session.Undo();
            break;
        case Entry::Kind::Computed:
            session.Finish(entry.axis, entry.setting, entry.points);
            break;
        }
    }
}

bool WorthOffering(const CurveSession& session)
{
    return session.Recorder().PointCount() > 1 || session.CanUndo();
}

// The replay goes into a session of its own, so nothing the user sees changes before the answer.
// An empty text is Fine without entries and ends as Remove, the default verdict.
Assessment Assess(std::string_view text)
{
    Assessment assessment;
    Contents contents = Read(text);
    if (contents.state != Contents::State::Fine) {
        assessment.verdict = Assessment::Verdict::Refuse;
        assessment.refusal = Refusal(contents.state);
        assessment.contents.state = contents.state;
        return assessment;
    }
    CurveSession replayed;
    Replay(contents.entries, replayed);
    if (!WorthOffering(replayed))
        return assessment;
    assessment.verdict = Assessment::Verdict::Ask;
    assessment.question = Question(contents.startedAt);
    assessment.detail = replayed.CountText() + ", beim letzten Mal nicht gespeichert.";
    // Moved last, as the question above still needs startedAt.
    assessment.contents = std::move(contents);
    return assessment;
}

std::string Question(std::int64_t startedAt)
{
    const std::time_t time = static_cast<std::time_t>(startedAt);
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M", &local);
    return "Messreihen vom " + std::string(text) + " Uhr wiederherstellen?";
}

// Any state but Newer gets the sentence for damage, so callers ask only when the state is not
// Fine.
std::string Refusal(Contents::State state)
{
    if (state == Contents::State::Newer)
        return "Die gesicherten Messreihen stammen aus einer neueren Version des Programms und lassen sich hier "
               "nicht wiederherstellen.";
    return "Die gesicherten Messreihen sind besch\u00E4digt und lassen sich nicht wiederherstellen.";
}

}  // namespace beugung::journal
