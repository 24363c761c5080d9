// The window as a screen reader sees it: the accessibility tree read over
// AT-SPI (D-Bus) by a separate process, not through Qt's own interfaces.
#include "CurveWindow.h"
#include "Unit1Desktop.h"
#include "../TraceChecks.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

#if !defined(ATSPI_TREE_SCRIPT) || !defined(ATSPI_EVENTS_SCRIPT)
#error "ATSPI_TREE_SCRIPT and ATSPI_EVENTS_SCRIPT name the scripts that read the tree and listen to it"
#endif

namespace {

struct Node {
    int depth = 0;
    QString role, name, description;
    QVariant value, minimum, maximum, step;
    QStringList states;
};

class AccessibilityTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1Desktop>(true);
        ShowMainWindow(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Contains(form->Trace, "FormActivate"); }, 10000));
    }

    // Reads the tree while the event loop runs, so that the window can answer.
    std::vector<Node> Read()
    {
        QProcess reader;
        reader.start(QStringLiteral(SYSTEM_PYTHON3),
                     {QStringLiteral(ATSPI_TREE_SCRIPT), QString::number(QCoreApplication::applicationPid())});
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000));
        std::vector<Node> nodes;
        if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
            std::cerr << "reading the tree failed: " << reader.readAllStandardError().toStdString() << '\n';
            return nodes;
        }
        for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            nodes.push_back({o["depth"].toInt(), o["role"].toString(), o["name"].toString(),
                             o["description"].toString(), o["value"].toVariant(), o["minimum"].toVariant(),
                             o["maximum"].toVariant(), o["step"].toVariant(),
                             o["states"].toVariant().toStringList()});
        }
        return nodes;
    }

    static const Node* Named(const std::vector<Node>& nodes, const QString& role, const QString& name)
    {
        for (const Node& n : nodes)
            if (n.role == role && n.name == name)
                return &n;
        return nullptr;
    }

    // Reads the tree until the last control created is in it: the bridge
    // registers the window with the accessibility bus after it is shown,
    // and until then a reader may find an empty or partial tree.
    std::vector<Node> ReadWhole()
    {
        std::vector<Node> nodes;
        QDeadlineTimer deadline(60000);
        do {
            nodes = Read();
        } while (!Named(nodes, "push button", "Zur Simulation") && !deadline.hasExpired());
        return nodes;
    }

    std::unique_ptr<TForm1Desktop> form;
};

// A separate process listening to the application's value changes and
// announcements as a screen reader does, one JSON object per event.
class Listener {
public:
    explicit Listener(int seconds)
    {
        process_.start(QStringLiteral(SYSTEM_PYTHON3),
                       {QStringLiteral(ATSPI_EVENTS_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                        QString::number(seconds)});
    }
    ~Listener()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool WaitUntilReady() { return WaitFor([](const QJsonObject&) { return false; }, true); }

    // Waits, with the event loop running, for an event that `matches`.
    bool WaitFor(const std::function<bool(const QJsonObject&)>& matches, bool ready = false)
    {
        return QTest::qWaitFor(
            [&] {
                while (process_.canReadLine()) {
                    const QByteArray line = process_.readLine().trimmed();
                    if (line == "ready") {
                        ready_ = true;
                        continue;
                    }
                    const QJsonObject event = QJsonDocument::fromJson(line).object();
                    events_.push_back(event);
                    if (matches(event))
                        return true;
                }
                if (ready && ready_)
                    return true;
                return process_.state() == QProcess::NotRunning && !process_.canReadLine();
            },
            60000) &&
               (!ready || ready_);
    }

    const std::vector<QJsonObject>& events() const { return events_; }

private:
    QProcess process_;
    bool ready_ = false;
    std::vector<QJsonObject> events_;
};

TEST_F(AccessibilityTree, EveryControlIsNamedAndTheValuesAreSpoken)
{
    form->Button6->click();
    form->ScrollBar2->SetPosition(64);
    // The bridge registers the window with the accessibility bus after it is
    // shown; until then a reader may find the application with an empty or
    // partial tree. Read again until the last control created is there.
    std::vector<Node> nodes;
    QDeadlineTimer deadline(60000);
    do {
        nodes = Read();
    } while (!Named(nodes, "push button", "Zur Simulation") && !deadline.hasExpired());
    ASSERT_FALSE(nodes.empty());

    struct Expected {
        const char* role;
        const char* name;
        const char* description;  // nullptr: not checked
    } const expected[] = {
        {"scroll bar", "Einfallswinkel", "0 Grad"},
        {"scroll bar", "Winkel des Detektors", "50,7 Grad"},
        {"scroll bar", "Beschleunigungsspannung", "64 Volt"},
        {"text", "Einfallswinkel in Grad", nullptr},
        {"text", "Winkel des Detektors in Grad", nullptr},
        {"text", "Intensität", nullptr},
        {"text", "Beschleunigungsspannung in Volt", nullptr},
        {"text", "de-Broglie-Wellenlänge in Pikometer", nullptr},
        {"progress bar", "Intensitätsanzeige", nullptr},
        {"panel", "Markierung des Höchstwerts", nullptr},
        {"image", "Apparatur", "Elektronenquelle auf dem Lot, Detektor 50,7 Grad rechts vom Lot"},
        {"image", "Nickel-Kristall", nullptr},
        {"push button", "Zur Simulation", nullptr},
        {"push button", "Beta gleich Alpha", nullptr},
        {"radio button", "als Raumgitter", nullptr},
        {"radio button", "niedrig", nullptr},
    };
    for (const auto& e : expected) {
        const Node* n = Named(nodes, QString::fromUtf8(e.role), QString::fromUtf8(e.name));
        ASSERT_NE(n, nullptr) << e.role << " \"" << e.name << "\" is not in the tree";
        if (e.description) {
            EXPECT_EQ(n->description.toStdString(), e.description) << e.name;
        }
    }
    const Node* meter = Named(nodes, "progress bar", "Intensitätsanzeige");
    EXPECT_EQ(meter->value.toInt(), form->ProgressBar1->Position());
    EXPECT_EQ(meter->description, QStringLiteral("Stufe %1 von 440").arg(form->ProgressBar1->Position()));
    const Node* info = Named(nodes, "image", "Infoseite");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->description.contains("64 000 Atome")) << info->description.left(200).toStdString();

    // The hidden button that sets the first-order voltage is no stop for
    // a screen reader (Qt lists hidden widgets, as invisible ones).
    const Node* hidden = Named(nodes, "push button", "Spannung berechnet");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->states.contains("focusable")) << hidden->states.join(' ').toStdString();
    EXPECT_FALSE(hidden->states.contains("showing")) << hidden->states.join(' ').toStdString();
    EXPECT_TRUE(Named(nodes, "push button", "Zur Simulation")->states.contains("focusable"));

    // Nothing a screen reader would announce as an unnamed "filler".
    for (const Node& n : nodes) {
        if (n.depth >= 2) {
            EXPECT_FALSE(n.name.isEmpty() && n.role == "filler") << "unnamed filler at depth " << n.depth;
        }
    }
}

TEST_F(AccessibilityTree, BarsAreHeardInDegreesAndVolts)
{
    form->Button6->click();  // "Zur Simulation"
    QTest::keyClick(form->ScrollBar3, Qt::Key_Left);
    const std::vector<Node> nodes = ReadWhole();
    const struct {
        const char* name;
        double value, minimum, maximum, step;
        const char* text;
    } bars[] = {
        {"Einfallswinkel", 1, 0, 90, 1, "1 Grad"},
        {"Winkel des Detektors", 50.7, -90, 90, 0.1, "50,7 Grad"},
        {"Beschleunigungsspannung", 54, 8, 640, 1, "54 Volt"},
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        const Node* n = Named(nodes, "scroll bar", QString::fromUtf8(bar.name));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->value.toDouble(), bar.value);
        EXPECT_EQ(n->minimum.toDouble(), bar.minimum);
        EXPECT_EQ(n->maximum.toDouble(), bar.maximum);
        EXPECT_DOUBLE_EQ(n->step.toDouble(), bar.step);
        EXPECT_EQ(n->description.toStdString(), bar.text);
    }
}

TEST_F(AccessibilityTree, TheCurveDiagramIsNamedAndTellsItsMaximum)
{
    beugung::CurveWindow curves(*form);
    for (int voltage = 50; voltage <= 58; ++voltage)
        form->ScrollBar2->SetPosition(voltage);
    curves.ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves.MaximumLabel->text().isEmpty(); }, 5000));
    std::vector<Node> nodes;
    const Node* diagram = nullptr;
    QDeadlineTimer deadline(60000);
    do {
        nodes = Read();
        diagram = nullptr;
        for (const Node& n : nodes)
            if (n.name == QStringLiteral("Diagramm der Messreihen"))
                diagram = &n;
    } while ((diagram == nullptr || diagram->description.isEmpty()) && !deadline.hasExpired());
    ASSERT_NE(diagram, nullptr);
    EXPECT_TRUE(diagram->description.contains(QStringLiteral("Maximum: 54 Volt, Intensit\u00E4t 9,392")))
        << diagram->description.toStdString();
    EXPECT_TRUE(diagram->description.contains(QStringLiteral("166,9 Pikometer"))) << diagram->description.toStdString();
    // The maximum line is text a reader can reach, in words; the bar and
    // table are named.
    bool line = false;
    for (const Node& n : nodes)
        line = line || n.name == QStringLiteral("Maximum: 54 Volt, Intensit\u00E4t 9,392");
    EXPECT_TRUE(line) << curves.MaximumLabel->text().toStdString();
    EXPECT_NE(Named(nodes, "progress bar", "Fortschritt der Berechnung"), nullptr);
}

// What Orca 43 presents: a description change of the focused control that
// carries its text (tests/window/x11/orca_test.py hears it with the real
// Orca). A key on the focused bar is told once, in words with its unit and
// the reading it set off, and not as a bare number before; the meter stays
// silent (Orca would say its percentage without a name).
TEST_F(AccessibilityTree, EachChangeIsHeardWithItsOwnValueAndTheReadingIsAnnounced)
{
    form->Button6->click();
    ASSERT_FALSE(ReadWhole().empty());  // the bridge has the window
    Listener listener(60);
    ASSERT_TRUE(listener.WaitUntilReady());

    form->ScrollBar2->SetFocus();
    // With the bridge on, Qt hands every key to AT-SPI's listeners first
    // and delivers it when they let it pass.
    QTest::keyClick(form->ScrollBar2, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ScrollBar2->Position() == 55; }, 10000));
    const QString reading = QStringLiteral("Intensität ") + QString::fromStdString(form->Edit2->Text());
    ASSERT_TRUE(reading.contains(',')) << "a German reading";

    const QString said = QStringLiteral("55 Volt, ") + reading;
    const auto toldByTheBar = [&](const QJsonObject& e) {
        return e["name"] == "Beschleunigungsspannung" && e["type"].toString().contains("description") &&
               e["text"] == said;
    };
    EXPECT_TRUE(listener.WaitFor(toldByTheBar)) << "not told " << said.toStdString();
    for (const QJsonObject& e : listener.events()) {
        const QString source = e["name"].toString();
        if (toldByTheBar(e))
            EXPECT_EQ(e["value"].toDouble(), 55) << "the value as it is said";
        const bool valueEvent = e["type"].toString().contains("value");
        EXPECT_FALSE(valueEvent && source == "Beschleunigungsspannung") << "a bare number before the words";
        EXPECT_FALSE(valueEvent && source == "Intensitätsanzeige") << "the meter's percentage";
    }
    // The text carried is no description of the bar's own (a listener's
    // cache may hold it until the next change).
    EXPECT_EQ(form->ScrollBar2->accessibleDescription(), "55 Volt");

    // Moved while the focus is elsewhere, as by a typed value: the readings
    // come from the focused control, a few and not twenty, the last one where
    // the voltage stopped.
    form->Edit3->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit3->hasFocus(); }, 10000));
    const auto readings = [&] {
        return std::count_if(listener.events().begin(), listener.events().end(), [](const QJsonObject& e) {
            return e["type"].toString().contains("description") && e["text"].toString().startsWith("Intensität");
        });
    };
    const auto before = readings();
    for (int volts = 56; volts <= 75; ++volts)
        form->ScrollBar2->SetPosition(volts);
    const QString last = QStringLiteral("Intensität ") + QString::fromStdString(form->Edit2->Text());
    EXPECT_TRUE(listener.WaitFor([&](const QJsonObject& e) {
        return e["name"] == "Beschleunigungsspannung in Volt" && e["text"] == last;
    })) << "no reading where the voltage stopped: " << last.toStdString();
    EXPECT_LE(readings() - before, 3);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // A German user: the values are spoken with a decimal comma, as the readouts show them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
