// One line of text, sized to it, painted on an opaque background (the
// parent's colour unless the label has one of its own).
#pragma once

#include "TControl.h"
#include "QtColor.h"

#include <QLabel>

namespace toolkit {

class TLabel : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent) : TControl<QLabel>(parent)
    {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        setContentsMargins(0, 0, 0, 0);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Places the label; its size is that of its text, at every font.
    void SetBounds(int left, int top, int width, int height)
    {
        TControl<QLabel>::SetBounds(left, top, width, height);
        adjustSize();
    }
    void SetFont(TFont font)
    {
        TControl<QLabel>::SetFont(font);
        adjustSize();
    }

    void SetCaption(const std::string& caption)
    {
        setText(QString::fromStdString(caption));
        adjustSize();
    }

    void SetColors(TColor font, TColor background)
    {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, ToQColor(font));
        p.setColor(QPalette::Window, ToQColor(background));
        setPalette(p);
    }
};

}  // namespace toolkit
