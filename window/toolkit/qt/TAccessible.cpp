#include "TAccessible.h"

#include "TImage.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TProgressBar.h"
#include "TShape.h"

#include <QAccessibleWidget>

namespace toolkit {

namespace {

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
            return QString::number(Meter()->Position());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Meter()->Position(); }
    void setCurrentValue(const QVariant&) override {}  // the meter shows; it is not set by hand
    QVariant maximumValue() const override { return Meter()->Max(); }
    QVariant minimumValue() const override { return Meter()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TProgressBar* Meter() const { return static_cast<TProgressBar*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* meter = qobject_cast<TProgressBar*>(object))
        return new AccessibleMeter(meter);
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
