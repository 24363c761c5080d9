#include "TAccessible.h"

#include "TImage.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TProgressBar.h"
#include "TScrollBar.h"
#include "TShape.h"

#include <QAccessibleWidget>

namespace toolkit {

namespace {

QString SpokenText(const TSpokenValue& spoken, int position)
{
    return spoken.text ? QString::fromStdString(spoken.text(position)) : QString::number(spoken.ValueAt(position));
}

class AccessibleMeter : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleMeter(TProgressBar* meter) : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return SpokenText(Meter()->Spoken(), Meter()->Position());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Meter()->Spoken().ValueAt(Meter()->Position()); }
    void setCurrentValue(const QVariant&) override {}  // the meter shows; it is not set by hand
    QVariant maximumValue() const override { return Meter()->Spoken().HighestValue(Meter()->Min(), Meter()->Max()); }
    QVariant minimumValue() const override { return Meter()->Spoken().LowestValue(Meter()->Min(), Meter()->Max()); }
    QVariant minimumStepSize() const override { return Meter()->Spoken().Step(1); }

private:
    TProgressBar* Meter() const { return static_cast<TProgressBar*>(widget()); }
};

// A scroll bar heard in the units of what it sets: the incidence bar's
// position 89 is 1 degree, the detector bar's 507 is 50.7 degrees.
class AccessibleScrollBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleScrollBar(TScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return SpokenText(Bar()->Spoken(), Bar()->Position());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Bar()->Spoken().ValueAt(Bar()->Position()); }
    // A screen reader's own setting moves the bar as a key would.
    void setCurrentValue(const QVariant& value) override
    {
        Bar()->SetPosition(Bar()->Spoken().PositionOf(value.toDouble()));
    }
    QVariant maximumValue() const override { return Bar()->Spoken().HighestValue(Bar()->Min(), Bar()->Max()); }
    QVariant minimumValue() const override { return Bar()->Spoken().LowestValue(Bar()->Min(), Bar()->Max()); }
    QVariant minimumStepSize() const override { return Bar()->Spoken().Step(Bar()->SmallChange()); }

private:
    TScrollBar* Bar() const { return static_cast<TScrollBar*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* meter = qobject_cast<TProgressBar*>(object))
        return new AccessibleMeter(meter);
    if (auto* bar = qobject_cast<TScrollBar*>(object))
        return new AccessibleScrollBar(bar);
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
