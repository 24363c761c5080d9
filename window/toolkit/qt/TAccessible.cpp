/*
 * Supplies the accessibility interfaces of the toolkit's controls. InstallAccessibility registers
 * Factory with Qt, which calls it when the interface of an object is wanted; Factory chooses by
 * the control's type. Bars and the meter get AccessibleSpokenValue, which converts between
 * positions and spoken values through the control's TSpokenValue and reads the control afresh at
 * each query. The other controls need only a role.
 */
#include "TAccessible.h"

#include "TImage.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TProgressBar.h"
#include "TScrollBar.h"
#include "TShape.h"

#include <QAccessibleWidget>

#include <type_traits>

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
        // Qt asks here for the extra interfaces of a control; without this answer the value
        // methods below would not be found. The cast comes first because the value interface is
        // the second base and lies at another address than the object.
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
        // The control's own wording goes first; without one the bare number is given, which for a
        // position of 507 in tenths would be 50.7.
        return spoken.text ? QString::fromStdString(spoken.text(position)) : QString::number(spoken.ValueAt(position));
    }
    QVariant currentValue() const override { return Shown()->Spoken().ValueAt(Shown()->Position()); }
    // A screen reader's own setting moves a bar as a key would; the meter
    // only shows.
    void setCurrentValue(const QVariant& value) override
    {
        // The value arrives in spoken units and must become a position again before the bar can
        // take it. For the meter this line is not compiled in, so the call does nothing.
        if constexpr (std::is_same_v<Control, TScrollBar>)
            Shown()->SetPosition(Shown()->Spoken().PositionOf(value.toDouble()));
    }
    QVariant maximumValue() const override { return Shown()->Spoken().HighestValue(Shown()->Min(), Shown()->Max()); }
    QVariant minimumValue() const override { return Shown()->Spoken().LowestValue(Shown()->Min(), Shown()->Max()); }
    QVariant minimumStepSize() const override
    {
        // One step is what the bar's small change amounts to in spoken units; the meter has no
        // such setting and reports a single position.
        if constexpr (std::is_same_v<Control, TScrollBar>)
            return Shown()->Spoken().Step(Shown()->SmallChange());
        return Shown()->Spoken().Step(1);
    }

private:
    Control* Shown() const { return static_cast<Control*>(widget()); }
};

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
    // Null tells Qt that this factory has nothing for the object, so it looks further. The
    // interfaces returned above belong to Qt, which deletes them.
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&Factory);
}

}  // namespace toolkit
