// What every control offers the window, over the Qt widget it is.
#pragma once

#include "QtColor.h"
#include "TFont.h"
#include "TNotifyEvent.h"

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

namespace toolkit {

inline QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// In `family`, smoothed: texts look the same at every zoom.
inline QFont ToQFont(TFont font, const QString& family)
{
    QFont f(family);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setPixelSize(font.pixels);
    f.setBold(font.bold);
    return f;
}

template <class Widget>
class TControl : public Widget {
public:
    using Widget::Widget;

    void SetName(std::string_view name) { this->setObjectName(ToQString(name)); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    // The family stays the one the control has from its form.
    void SetFont(TFont font) { this->setFont(ToQFont(font, this->font().family())); }
    void SetFocus() { this->setFocus(); }
    void Show() { this->show(); }
    void Hide() { this->hide(); }
    void Invalidate() { this->update(); }
    void SetAccessibleName(const std::string& text) { this->setAccessibleName(QString::fromStdString(text)); }
    // Only a changed text is passed on: each change is announced to screen readers.
    void SetAccessibleDescription(const std::string& text)
    {
        const QString description = QString::fromStdString(text);
        if (this->accessibleDescription() != description)
            this->setAccessibleDescription(description);
    }
};

}  // namespace toolkit
