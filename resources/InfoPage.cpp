#include "InfoPage.h"
#include "Resources.h"
#include <QPainter>
namespace beugung::resources {
void PaintInfoPage(QPainter& painter) { painter.fillRect(0, 0, InfoPageWidth, InfoPageHeight, Qt::white); }
QPixmap InfoPagePixmap(qreal r) { QPixmap p(int(InfoPageWidth * r), int(InfoPageHeight * r)); p.setDevicePixelRatio(r); QPainter q(&p); PaintInfoPage(q); return p; }
}
