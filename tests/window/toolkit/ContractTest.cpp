// The contract's concepts against the archetypes and against near misses:
// each near miss is one member short or of the wrong type, and must fail.
// Checked when this file compiles.
#include "TBackEnd.h"

#include <QString>

#include <string>

namespace {

using toolkit::TBackEnd;
namespace contract = toolkit::contract;

static_assert(contract::BackEnd<TBackEnd>);

// A readout that hands out Qt's string, as the desktop's once did.
struct QtTextEdit : toolkit::TControl {
    using TControl::TControl;
    void SetText(const std::string&);
    QString Text() const;
    void SetReadOnly(bool);
    void ShowNote(const std::string&);
    toolkit::TNotifyEvent OnAccept;
};
static_assert(!contract::Edit<QtTextEdit, TBackEnd>);

// A readout that cannot be read.
struct BlindEdit : toolkit::TControl {
    using TControl::TControl;
    void SetText(const std::string&);
    void SetReadOnly(bool);
    void ShowNote(const std::string&);
    toolkit::TNotifyEvent OnAccept;
};
static_assert(!contract::Edit<BlindEdit, TBackEnd>);

// A readout that shows what is typed and tells nobody.
struct DeafEdit : toolkit::TControl {
    using TControl::TControl;
    void SetText(const std::string&);
    std::string Text() const;
    void SetReadOnly(bool);
    void ShowNote(const std::string&);
};
static_assert(!contract::Edit<DeafEdit, TBackEnd>);

// A button whose handler takes no sender.
struct MuteButton : toolkit::TControl {
    using TControl::TControl;
    void SetCaption(const std::string&);
    void Click();
    std::function<void()> OnClick;
};
static_assert(!contract::Button<MuteButton, TBackEnd>);

// A control that is not made by its parent.
struct Orphan : toolkit::TControl {
    Orphan();
    void SetPenColor(toolkit::TColor);
};
static_assert(!contract::Shape<Orphan, TBackEnd>);

// A scroll bar without its large change.
struct ShortScrollBar : toolkit::TControl {
    using TControl::TControl;
    void SetRange(int, int);
    int Min() const;
    int Max() const;
    void SetPosition(int);
    int Position() const;
    void SetSmallChange(int);
    int SmallChange() const;
    void SetSpokenValue(toolkit::TSpokenValue);
    toolkit::TNotifyEvent OnChange;
};
static_assert(!contract::ScrollBar<ShortScrollBar, TBackEnd>);

// A tone that can be copied, and so two of them would share one output.
struct CopyableTone {
    static bool DeviceAvailable();
    void SetFrequency(double);
    void Ping(double);
    void Start();
    void Stop();
    bool Playing() const;
    double Frequency() const;
};
static_assert(!contract::Tone<CopyableTone>);

// A back end whose widgets are not its objects.
struct LooseBasics : TBackEnd {
    struct Object {
        virtual ~Object();
    };
};
static_assert(!contract::Basics<LooseBasics>);

}  // namespace
