// Zoom, full screen and the context menus with real keys and clicks under a
// real X server and window manager (xdotool), as in a classroom.
#include "Unit1Desktop.h"
#include "../TraceChecks.h"
#include "X11Input.h"
#include "Zoom.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The keys travel through the X server and arrive in Qt's event loop later, so each caller polls
// for the effect before it goes on.
void Key(const char* keys) { XDoTool({"key", "--delay", "50", QString::fromLatin1(keys)}); }

// The designed client area as it is on the screen.
QImage ClientOnScreen(TForm1Desktop& form, QSize size)
{
    const QPoint origin = form.ClientArea()->mapToGlobal(QPoint(0, 0));
    // Window 0 is the whole screen, so anything lying over the form is in the picture too. RGB32
    // carries no alpha, which leaves the colours alone to decide a comparison.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// An item "&Info\tF1" becomes "Info": the mnemonic mark goes, and so does the shortcut after the
// tab. A separator has no text and yields an empty string, which keeps its place in the list.
QStringList PlainItems(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return texts;
}

// The items of the menu that a real right click on `target` opens, read
// while it is open; the menu is then closed.
QStringList MenuOfRightClickOn(QWidget* target)
{
    QStringList items;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            items = PlainItems(menu);
            menu->close();
        }
    });
    // Started before the click, because a menu with its own event loop would hold up the code
    // below until something closes it. The timer is local and stops on return, so its references
    // to the locals stay valid.
    poll.start(50);
    ClickOn(target, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty(); }, 5000)) << "no menu on " << target->objectName().toStdString();
    // The popup must be gone before the next click, which it would otherwise swallow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    return items;
}

class Classroom : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1Desktop>(true);
        ShowMainWindow(*form);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // active, maximised form.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Contains(form->Trace, "FormActivate"); }, 10000))
            << "the window manager never activated the window";
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }, 10000));
        QTest::qWait(300);  // the maximised geometry settles
    }
    std::unique_ptr<TForm1Desktop> form;
};

const QSize Design(1017, 699);
const QRgb Purple = qRgb(60, 0, 60);

TEST_F(Classroom, CtrlPlusZoomsAndCtrlZeroBringsBackTheDesignedPixels)
{
    // Taken before any zooming, as the reference for the comparison at 100 % further down.
    const QImage design = ClientOnScreen(*form, Design);
    form->Trace.clear();
    Key("ctrl+plus");
    // 1.25 and 1.5 are exact in binary, so comparing with == holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() == 1.25; }, 5000));
    QTest::qWait(200);
    // 1017 x 699 times 1.25 is 1271.25 x 873.75, which QSize rounds to 1271 x 874; the pixel read
    // below lies inside that.
    const QImage zoomed = ClientOnScreen(*form, Design * 1.25);
    EXPECT_EQ(zoomed.pixel(13, 862), Purple) << "the info panel at (10, 690) x 1.25";

    ClickOn(form->Button6);  // "Zur Simulation" at its scaled place
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, 5000));
    EXPECT_EQ(form->Trace, (toolkit::TStringList{"Button6Click", "DrawApparatus"}));
    EXPECT_EQ(form->Button6->mapTo(form->ClientArea(), QPoint(0, 0)), QPoint(zoom::Edge(4, 1.25) + zoom::Edge(424, 1.25),
                                                                             zoom::Edge(4, 1.25) + zoom::Edge(664, 1.25)));

    Key("ctrl+0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() == 1.0; }, 5000));
    form->Button4->click();  // the info page again, as at the start
    // The comparison is pixel by pixel and a focus mark would count, so the focus goes to a fixed
    // control first.
    form->ScrollBar3->setFocus();
    QTest::qWait(300);
    EXPECT_TRUE(ClientOnScreen(*form, Design) == design) << "100 % after zooming differs from the start";

    Key("ctrl+equal");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() == 1.25; }, 5000));
    Key("ctrl+KP_Add");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() == 1.5; }, 5000));
    Key("ctrl+minus");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() == 1.25; }, 5000));
    // The trace was last cleared before the first zoom, so the single Button4Click is the direct
    // click above, and the check for "Change" covers every zoom step of this test.
    EXPECT_EQ(Count(form->Trace, "Button4Click"), 1);
    EXPECT_EQ(CountContaining(form->Trace, "Change"), 0) << "zoom keys ran a handler";
}

TEST_F(Classroom, F11CoversTheScreenAndEscapeLeavesIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Key("F11");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isFullScreen() && form->frameGeometry() == screen; }, 5000))
        << "frame " << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    Key("ctrl+f");  // fit while full screen: the largest zoom at which the design fits
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->FitsToWindow(); }, 5000));
    // The tighter direction decides: on a 1280 x 1024 screen the ratios are about 1.259 and 1.465,
    // and the zoom is 1.259.
    EXPECT_NEAR(form->Zoom(), std::min(double(screen.width()) / 1017, double(screen.height()) / 699), 1e-6);
    Key("Escape");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isFullScreen() && form->isMaximized(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ClientArea()->height() <= form->height(); }, 5000))
        << "the fitted zoom follows the smaller window";
}

TEST_F(Classroom, RightClicksOpenGermanMenus)
{
    ClickOn(form->Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, 5000));

    ClickOn(form->PaintBox2, 3);
    // This menu leaves the test running while it is open, so it can be read here without a timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == form->ContextMenu; }, 5000));
    EXPECT_EQ(PlainItems(form->ContextMenu),
              (QStringList{"Messkurve …", "Aufgaben …", "", "Vergrößern", "Verkleinern", "Originalgröße", "An Fenster anpassen", "",
                           "Vollbild", "Info", "",
                           toolkit::TTone::DeviceAvailable() ? "Ton" : "Ton (kein Audiogerät)", "",
                           "Inneres Potential …", "Raumgitter und inneres Potential"}));
    Key("Escape");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));

    // Qt's own menus run their own event loop until closed: a timer reads
    // and closes them from inside it.
    EXPECT_TRUE(MenuOfRightClickOn(form->Edit3).contains("Alles auswählen"));
    EXPECT_TRUE(MenuOfRightClickOn(form->ScrollBar2).contains("Hierher scrollen"));
    // The right click only opened the menu; the voltage has not moved from 54.
    EXPECT_EQ(form->ScrollBar2->Position(), 54);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Has to come before the tests build their forms: the entries expected in Qt's own menus are
    // German.
    InstallGermanQtTexts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
