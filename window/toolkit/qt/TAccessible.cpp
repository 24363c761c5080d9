/*
 * Gives screen readers roles and values for the toolkit's controls, and tells them texts in words.
 * Factory hands Qt an interface for an object whose type it knows. Speak gathers texts in one
 * queue, and a zero timer started by the first of them runs SayWaiting, which joins them into one
 * signal for the focused control. WithoutValueEvent puts Forward in as Qt's update handler while a
 * change runs, to swallow one value event. The queue and the handler state are shared by the whole
 * program without a lock, so calls belong on the GUI thread.
 */
#include "TAccessible.h"

#include "TImage.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TProgressBar.h"
#include "TScrollBar.h"
#include "TShape.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace toolkit {

namespace {

// A bar or the meter heard in the units of what it shows: the incidence
// bar's position 89 is 1 degree, the detector bar's 507 is 50.7 degrees.
template <class Control>
class AccessibleSpokenValue : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AccessibleSpokenValue(Control* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the value interface is the second base class, so its address differs
        // from `this`, and a plain `this` turned into void* would point at the wrong part.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        const TSpokenValue& spoken = Shown()->Spoken();
        const int position = Shown()->Position();
        return spoken.text ? QString::fromStdString(spoken.text(position)) : QString::number(spoken.ValueAt(position));
    }
    QVariant currentValue() const override { return Shown()->Spoken().ValueAt(Shown()->Position()); }
    // A screen reader's own setting moves a bar as a key would; the meter
    // only shows.
    void setCurrentValue(const QVariant& value) override
    {
        // Decided at compile time, so a setting sent to the meter does nothing.
        if constexpr (std::is_same_v<Control, TScrollBar>)
            Shown()->SetPosition(Shown()->Spoken().PositionOf(value.toDouble()));
    }
    QVariant maximumValue() const override { return Shown()->Spoken().HighestValue(Shown()->Min(), Shown()->Max()); }
    QVariant minimumValue() const override { return Shown()->Spoken().LowestValue(Shown()->Min(), Shown()->Max()); }
    QVariant minimumStepSize() const override
    {
        // A bar steps by its own small change; the meter has none and reports the worth of one
        // position.
        if constexpr (std::is_same_v<Control, TScrollBar>)
            return Shown()->Spoken().Step(Shown()->SmallChange());
        return Shown()->Spoken().Step(1);
    }

private:
    // The unchecked cast holds because Factory builds the interface with a control of exactly this
    // type.
    Control* Shown() const { return static_cast<Control*>(widget()); }
};

// Qt keeps the interface returned here and deletes it with the object. Null leaves the object to
// Qt's other factories.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* meter = qobject_cast<TProgressBar*>(object))
        return new AccessibleSpokenValue<TProgressBar>(meter, QAccessible::ProgressBar);
    if (auto* bar = qobject_cast<TScrollBar*>(object))
        return new AccessibleSpokenValue<TScrollBar>(bar, QAccessible::ScrollBar);
    if (auto* panel = qobject_cast<TPanel*>(object))
        return new QAccessibleWidget(panel, QAccessible::Grouping);
    if (auto* image = qobject_cast<TImage*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto* box = qobject_cast<TPaintBox*>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
    if (auto* shape = qobject_cast<TShape*>(object))
        return new QAccessibleWidget(shape, QAccessible::Separator);
    return nullptr;
}

struct WaitingText {
    QString text;
    // Compared by address and never read through; null means the text replaces nothing.
    const void* kind;
    bool last;
};

std::vector<WaitingText>& Waiting()
{
    static std::vector<WaitingText> texts;
    return texts;
}

void SayWaiting()
{
    // Stable, so both groups keep the order they were told in: A (last), B, C is said as "B, C,
    // A".
    std::stable_partition(Waiting().begin(), Waiting().end(), [](const WaitingText& w) { return !w.last; });
    QStringList parts;
    for (const WaitingText& waiting : Waiting())
        parts.append(waiting.text);
    // Emptied before the checks below: a text that cannot be delivered now is dropped, not said
    // later out of place, and the next Speak finds an empty queue and starts a new timer.
    Waiting().clear();
    const QString text = parts.join(QStringLiteral(", "));
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || text.isEmpty() || !QAccessible::isActive())
        return;
    // Looks up an existing connection by its name and opens none; without one, isConnected() is
    // false.
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focus);
    if (!bus.isConnected() || control == nullptr)
        return;
    // On the connection Qt's bridge opened to the accessibility bus, from the
    // object path it gives the control, as its own events go out.
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(control)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    // The argument types must match the AT-SPI event's signature: a string, two integers, a
    // variant and a map. QDBusVariant is what makes the text go out as a variant rather than a
    // bare string.
    signal << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
           << QVariantMap();
    bus.send(signal);
}

// While WithoutValueEvent runs its change: the object whose value event goes
// nowhere, and the handler before.
QObject* quietObject = nullptr;
QAccessible::UpdateHandler previousHandler = nullptr;

void Forward(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::ValueChanged && event->object() == quietObject) {
        // Qt sends the value event before the slider reports its change, so
        // nothing else passes here meanwhile.
        QAccessible::installUpdateHandler(previousHandler);
        quietObject = nullptr;
        return;
    }
    // Forward steps aside while it passes the event on: updateAccessibility calls the installed
    // handler, which would otherwise be Forward again, without end.
    QAccessible::installUpdateHandler(previousHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Forward);
}

}  // namespace

void Speak(const QString& text, const void* kind, bool last)
{
    if (text.isEmpty())
        return;
    std::vector<WaitingText>& waiting = Waiting();
    // Tested before the erase below, which can empty the queue while its timer is still due;
    // tested afterwards, a second timer would be started.
    if (waiting.empty())
        QTimer::singleShot(0, qApp, &SayWaiting);
    if (kind != nullptr)
        std::erase_if(waiting, [kind](const WaitingText& w) { return w.kind == kind; });
    waiting.push_back({text, kind, last});
}

bool SpeechWaiting() { return !Waiting().empty(); }

void WithoutValueEvent(QObject* object, const std::function<void()>& change)
{
    // There is room for one quiet object, so a nested call just runs its change under the outer
    // call's handler.
    if (!QAccessible::isActive() || quietObject != nullptr) {
        change();
        return;
    }
    quietObject = object;
    previousHandler = QAccessible::installUpdateHandler(&Forward);
    change();
    // Left installed, Forward would swallow the object's next value event, which has nothing to do
    // with this change.
    if (quietObject != nullptr) {  // no event came
        QAccessible::installUpdateHandler(previousHandler);
        quietObject = nullptr;
    }
}

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&Factory);
}

}  // namespace toolkit
