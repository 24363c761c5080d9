// Shows a picture once at its top-left corner, at the picture's own size in
// logical pixels, clipped to the control. The picture is rendered for the
// screen's pixel ratio, so it stays sharp when the window is scaled.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace toolkit {

class TImage : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<QPixmap(qreal devicePixelRatio)>;

    explicit TImage(QWidget* parent);

    void SetPicture(Source source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source source_;
    QPixmap cache_;
};

}  // namespace toolkit
