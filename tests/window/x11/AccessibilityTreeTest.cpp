// The window as a screen reader sees it: the accessibility tree read over
// AT-SPI (D-Bus) by a separate process, not through Qt's own interfaces.
#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

#ifndef ATSPI_TREE_SCRIPT
#error "ATSPI_TREE_SCRIPT names the script that reads the tree"
#endif

namespace {

struct Node {
    int depth = 0;
    QString role, name, description;
    QVariant value;
};

class AccessibilityTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(true);
        ShowMainWindow(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Trace.contains("FormActivate"); }, 10000));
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
                             o["description"].toString(), o["value"].toVariant()});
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

    std::unique_ptr<TForm1> form;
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

    // Nothing a screen reader would announce as an unnamed "filler".
    for (const Node& n : nodes) {
        if (n.depth >= 2) {
            EXPECT_FALSE(n.name.isEmpty() && n.role == "filler") << "unnamed filler at depth " << n.depth;
        }
    }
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
