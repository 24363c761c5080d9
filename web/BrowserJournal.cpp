/*
 * Keeps the recorded series in localStorage under a key of this tab's own, and at the start offers
 * the series that other, vanished tabs left behind. The JavaScript helper does the storage and
 * lock work, and the C++ side decides what becomes of each journal found. LookForLeftJournals
 * fetches the list, Consider walks it and stops at the first journal worth a question, and Ask
 * shows the dialog. Answer then either restores that journal or discards it and lets Consider go
 * on. Each journal in the list is claimed by this tab until the helper's finish is called for it,
 * so every way out of the walk has to end there.
 */
#include "BrowserJournal.h"

#include "CurvePanel.h"
#include "Page.h"
#include "PageElements.h"
#include "TWidget.h"

#include <emscripten/emscripten.h>

#include <ctime>
#include <utility>

namespace beugung::web {

using emscripten::val;

namespace {

// The storage's side, in the page's own language: keys
//   beugung-messreihen:<tab>:teile   the number of parts
//   beugung-messreihen:<tab>:<n>     the parts, in order
//   beugung-messreihen:<tab>:lebt    when the tab last said it lives (ms)
// and a Web Lock named beugung-messreihen:<tab> that the tab holds.
constexpr const char* HelperSource = R"JS(
const prefix = 'beugung-messreihen:';
const own = prefix + Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10);
const partSize = 16384, aliveEvery = 2000, leftAfter = 8000;
const locks = navigator.locks;
let parts = 0, last = '', claimed = new Set();
const store = globalThis.localStorage;
function mark(key, when) {
  try { if (store.getItem(key + ':teile') !== null) store.setItem(key + ':lebt', String(when)); } catch (e) {}
}
function drop(key) {
  const count = Number(store.getItem(key + ':teile') || 0);
  for (let i = 0; i < count; ++i) store.removeItem(key + ':' + i);
  store.removeItem(key + ':teile');
  store.removeItem(key + ':lebt');
}
if (locks) locks.request(own, () => new Promise(() => {})).catch(() => {});
setInterval(() => {
  if (parts > 0) mark(own, Date.now());
  for (const key of claimed) mark(key, Date.now());
}, aliveEvery);
addEventListener('pagehide', () => { if (parts > 0) mark(own, 0); });
addEventListener('pageshow', (event) => { if (event.persisted && parts > 0) mark(own, Date.now()); });
return {
  write(lines, fresh) {
    try {
      if (fresh) { drop(own); parts = 0; last = ''; }
      const created = parts === 0;
      let index = parts === 0 ? 0 : parts - 1, text = last + lines;
      if (parts > 0 && last.length > 0 && text.length > partSize) { index = parts; text = lines; }
      store.setItem(own + ':' + index, text);
      if (index + 1 !== parts) store.setItem(own + ':teile', String(index + 1));
      parts = index + 1; last = text;
      if (created) mark(own, Date.now());
      return true;
    } catch (e) {
      return false;
    }
  },
  remove() { drop(own); parts = 0; last = ''; },
  // The journals left by tabs that are gone, the newest first, each held
  // by this tab until it has decided: [{key, text}]. A tab that said it
  // went (pagehide) may hold its lock a moment longer while it is torn
  // down: its journal is waited for.
  async left() {
    const found = [];
    for (let i = 0; i < store.length; ++i) {
      const name = store.key(i);
      if (!name || !name.startsWith(prefix) || !name.endsWith(':teile')) continue;
      const key = name.slice(0, -':teile'.length);
      if (key !== own) found.push({key, alive: Number(store.getItem(key + ':lebt') || 0)});
    }
    found.sort((a, b) => b.alive - a.alive || (a.key < b.key ? 1 : -1));
    const claim = (key) => new Promise((resolve) => {
      locks.request(key, {ifAvailable: true}, (lock) => {
        if (!lock) { resolve(false); return; }
        return new Promise((release) => { this['release:' + key] = release; resolve(true); });
      }).catch(() => resolve(false));
    });
    const result = [];
    for (const {key, alive} of found) {
      if (locks) {
        let got = await claim(key);
        for (let tries = 0; !got && store.getItem(key + ':lebt') === '0' && tries < 40; ++tries) {
          await new Promise((wake) => setTimeout(wake, 250));
          got = await claim(key);
        }
        if (!got) continue;
      } else if (Date.now() - alive < leftAfter) {
        continue;
      }
      claimed.add(key);
      mark(key, Date.now());
      const count = Number(store.getItem(key + ':teile') || 0);
      let text = '';
      for (let i = 0; i < count; ++i) text += store.getItem(key + ':' + i) || '';
      result.push({key, text});
    }
    return result;
  },
  // Done with a left journal: removed, or only let go.
  finish(key, remove) {
    if (remove) drop(key);
    claimed.delete(key);
    const release = this['release:' + key];
    if (release) { delete this['release:' + key]; release(); }
  },
};
)JS";

}  // namespace

// The source is the body of a function, which is why it may end in a return. The call that follows
// runs it once: that picks this tab's key, requests its lock, starts the alive timer and yields
// the object kept in helper_.
BrowserJournal::BrowserJournal() : helper_(val::global("Function").new_(val(std::string(HelperSource)))()) {}

// Appends to the last part until that would pass 16384 characters, then starts a new one: with
// 16000 stored, 500 more make 16500, so the 500 open the next part. A batch is not split, so a
// part can be longer than the limit. With fresh set, the tab's old parts are dropped first. False
// means the browser threw, for instance because the storage is full.
bool BrowserJournal::Write(std::string_view lines, bool fresh)
{
    return helper_.call<bool>("write", val(std::string(lines)), val(fresh));
}

void BrowserJournal::Remove() { helper_.call<void>("remove"); }

// writer_ is built from store_, so store_ has to stay declared before it in the class.
BrowserRecovery::BrowserRecovery(CurvePanel& panel, Page& page)
    : panel_(panel), page_(page), writer_(store_, static_cast<std::int64_t>(std::time(nullptr)))
{
    panel_.SetSessionListener(&writer_);
    // After the window's first reading, so that it does not land on top of
    // the series restored.
    if (panel_.Session().Recorder().PointCount() > 0)
        LookForLeftJournals();
    else
        writer_.FirstRecorded = [this] { toolkit::Later(0, [this] { LookForLeftJournals(); }); };
}

// The helper's left() is asynchronous: for each journal whose tab has said it went but still holds
// its lock, it retries up to 40 times, 250 ms apart, so the answer can take some ten seconds. The
// callback uses this object, which must still exist by then.
void BrowserRecovery::LookForLeftJournals()
{
    toolkit::Then(
        store_.Helper().call<val>("left"), [this](val left) { Consider(left, 0); },
        [](val reason) { val::global("console").call<void>("warn", val("Messreihen-Journal:"), reason); });
}

// Handles the journals from index on, newest first. It returns early once a question is open; the
// entries behind it stay claimed until Answer or Esc settles them.
void BrowserRecovery::Consider(val left, int index)
{
    const val helper = store_.Helper();
    for (; index < left["length"].as<int>(); ++index) {
        const val entry = left[index];
        journal::Assessment assessment = journal::Assess(entry["text"].as<std::string>());
        if (assessment.verdict == journal::Assessment::Verdict::Ask) {
            Ask(left, index, std::move(assessment));
            return;
        }
        if (assessment.verdict == journal::Assessment::Verdict::Refuse) {
            // One line in the page; a newer version's journal stays for it.
            page_.Note(assessment.refusal);
            // Only a damaged journal is deleted; one refused for another reason is released and
            // stays in the storage.
            helper.call<void>("finish", entry["key"], val(assessment.contents.state ==
                                                           journal::Contents::State::Damaged));
            continue;
        }
        // Neither worth a question nor refused: removed without a word.
        helper.call<void>("finish", entry["key"], val(true));
    }
}

void BrowserRecovery::Ask(val left, int index, journal::Assessment assessment)
{
    // Built at the first question and reused after that. The listeners are attached once and read
    // left_ and asked_ when they fire, so they serve later questions too.
    if (dialog_.isUndefined()) {
        dialog_ = Element("dialog", "WiederherstellenFrage");
        Attribute(dialog_, "role", "alertdialog");
        Attribute(dialog_, "aria-labelledby", "WiederherstellenText");
        Attribute(dialog_, "aria-describedby", "WiederherstellenHinweis");
        val answers = Element("div", nullptr);
        answers["classList"].call<void>("add", val("curve-row"));
        val restore = Button("WiederherstellenJa", "Wiederherstellen");
        val discard = Button("WiederherstellenNein", "Verwerfen");
        answers.call<void>("append", restore, discard);
        dialog_.call<void>("append", Element("p", "WiederherstellenText"), Element("p", "WiederherstellenHinweis"),
                           answers);
        Document()["body"].call<void>("append", dialog_);
        toolkit::Listen(restore, "click", [this](val) { Answer(true); });
        toolkit::Listen(discard, "click", [this](val) { Answer(false); });
        // Esc closes it unanswered: asked again at the next start.
        toolkit::Listen(dialog_, "cancel", [this](val) {
            // Starts at asked_ itself, as that journal is still undecided: with three left and the
            // second asked about, entries 1 and 2 are released and entry 0 is already settled.
            for (int rest = asked_; rest < left_["length"].as<int>(); ++rest)
                store_.Helper().call<void>("finish", left_[rest]["key"], val(false));
            left_ = val::undefined();
        });
    }
    Document().call<val>("getElementById", val("WiederherstellenText")).set("textContent", assessment.question);
    Document().call<val>("getElementById", val("WiederherstellenHinweis")).set("textContent", assessment.detail);
    left_ = left;
    asked_ = index;
    contents_ = std::move(assessment.contents);
    dialog_.call<void>("showModal");
    Document().call<val>("getElementById", val("WiederherstellenJa")).call<void>("focus");
}

void BrowserRecovery::Answer(bool restore)
{
    if (left_.isUndefined())
        return;
    // close() fires no cancel event, so the Esc listener does not release the journals here.
    dialog_.call<void>("close");
    const val helper = store_.Helper();
    // Emptied before Consider runs, since Consider may open the next question and fill left_
    // again; clearing it afterwards would wipe that question. It also makes a second click return
    // at the top.
    const val left = std::exchange(left_, val::undefined());
    const val key = left[asked_]["key"];
    if (!restore) {
        helper.call<void>("finish", key, val(true));
        Consider(left, asked_ + 1);
        return;
    }
    // Comes before the replay, because the writer listens to the session and what is replayed goes
    // into this tab's journal.
    writer_.Restart(contents_.startedAt);
    panel_.Restore([this](CurveSession& session) { journal::Replay(contents_.entries, session); });
    // The old journal goes only once this tab's holds its series.
    helper.call<void>("finish", key, val(writer_.Stored()));
    // One journal is restored per start; the others are let go unharmed and can be offered another
    // time.
    for (int rest = asked_ + 1; rest < left["length"].as<int>(); ++rest)
        helper.call<void>("finish", left[rest]["key"], val(false));
    // Only now, as the replay above reads the entries from contents_.
    contents_ = {};
}

}  // namespace beugung::web
