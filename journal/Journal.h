// The recovery journal of the measured series: every change of what they
// hold, written down the moment it is made, so that a crash, a kill, a lost
// battery or a closed tab loses nothing a pupil measured. The next start
// reads the journal an earlier run left, replays it into a fresh session and
// so has exactly the series that run had.
//
// The journal is text, one entry a line, each line closed by the CRC-32 of
// what precedes it: a line the crash cut short (no line end yet) was never
// written and is left out; any other line that does not check out makes the
// whole journal damaged, since replaying around a hole would give series the
// pupil never had. Numbers are written as integers; an intensity as the 16
// hexadecimal digits of its bits, so that it comes back bit for bit whatever
// the locale.
//
//   Elektronenbeugung-Messreihen 1 <seconds since 1970> *<crc>
//   R <voltage> <incidence> <detector> <surface 0|1> <intensity bits> *<crc>
//   L *<crc>                                  "Löschen"
//   Z *<crc>                                  "Rückgängig"
//   K <axis> <voltage> <incidence> <detector> <surface> <count>
//     { <value> <intensity bits> <mean bits> } *<crc>   a computed curve
#pragma once

#include "CurveSession.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace beugung::journal {

// The format this program writes and reads; a journal of a later one is
// refused whole.
inline constexpr int Version = 1;

// Where a journal's lines go: a file of the desktop's, the browser's storage.
class Store {
public:
    virtual ~Store() = default;
    // Adds `lines` at the end of the journal, or with `fresh` makes them the
    // whole journal. Returns false where that failed; the journal then holds
    // what it held before.
    virtual bool Write(std::string_view lines, bool fresh) = 0;
    // Removes the journal; the next Write is a fresh one.
    virtual void Remove() = 0;
};

// Writes what a session hears into a store. After "Speichern …" the store's
// journal goes; the next change writes it anew, whole, since the series in
// memory still hold what was saved.
class Writer final : public CurveSessionListener {
public:
    // `startedAt`: seconds since 1970, the time the journal is named by.
    Writer(Store& store, std::int64_t startedAt);

    void Recorded(const ApparatusSetting& setting, double intensity) override;
    void Cleared() override;
    void Undone() override;
    void Computed(SettingKind axis, const ApparatusSetting& fixed, const std::vector<ComputedPoint>& points) override;
    void Saved() override;

    // The series discarded on purpose: the journal goes, and nothing more
    // is written.
    void Discard();
    // A fresh journal (restored series are replayed into it); the store's
    // old one stays until the first change replaces it.
    void Restart(std::int64_t startedAt);
    // Called once, after the first reading is written: the start's offer
    // of an earlier run's journal waits for it, so that the start's reading
    // does not land on top of the series restored.
    std::function<void()> FirstRecorded;
    // Whether the last change reached the store.
    bool Stored() const { return stored_; }
    const std::string& Text() const { return log_; }

private:
    void Add(std::string line);

    Store& store_;
    std::string log_;
    bool stored_ = false;
    bool discarded_ = false;
};

struct Entry {
    enum class Kind { Record, Clear, Undo, Computed } kind = Kind::Record;
    ApparatusSetting setting;  // Record: the reading; Computed: the series' fixed settings
    double intensity = 0;
    SettingKind axis = SettingKind::Detector;
    std::vector<ComputedPoint> points;
};

struct Contents {
    enum class State {
        Fine,
        Newer,    // written by a later version of the program
        Damaged,  // not a journal, or a line that does not check out
    } state = State::Damaged;
    std::int64_t startedAt = 0;
    std::vector<Entry> entries;  // all of them, or none where not Fine
};

// The whole journal, or nothing of it. A text without one whole line (the
// crash came before the first was written) is a journal without entries.
Contents Read(std::string_view text);

// Puts the entries into `session`, which must be fresh (CurveSession::Reset).
void Replay(const std::vector<Entry>& entries, CurveSession& session);

// Whether a replayed session holds anything worth asking about: more than
// the one reading of a start, or a "Löschen" to undo.
bool WorthOffering(const CurveSession& session);

// What a start makes of a journal an ended run left.
struct Assessment {
    enum class Verdict {
        Remove,  // nothing in it worth a question: removed unasked
        Refuse,  // newer or damaged: `refusal` says so in one line
        Ask,     // `question`, `detail`; "Wiederherstellen" replays `contents`
    } verdict = Verdict::Remove;
    std::string refusal;
    std::string question;
    std::string detail;  // "20 Punkte in 1 Reihe, beim letzten Mal nicht gespeichert."
    Contents contents;
};
Assessment Assess(std::string_view text);

// "Messreihen vom 04.01.2027, 05:12 Uhr wiederherstellen?" in local time.
std::string Question(std::int64_t startedAt);
// The one line a journal is refused with.
std::string Refusal(Contents::State state);

// CRC-32 (the one of zip and PNG).
std::uint32_t Crc32(std::string_view data);

}  // namespace beugung::journal
