// The inner potential in the main window: set through the context menu's
// small dialog, said under "Nickel-Kristall" while it is not 0, and used by
// every reading; at 0 the window is the designed one again.
#include "WindowFixture.h"

#include "Refraction.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QTextBrowser>

namespace {

class InnerPotentialTest : public WindowTest {
protected:
    QImage Simulation() const { return form->Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QDialog* OpenDialog()
    {
        form->InnerPotentialAction->trigger();
        QDialog* dialog = form->InnerPotentialDialog;
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }

    static QPushButton* ButtonNamed(QDialog* dialog, const QString& text)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().remove(QLatin1Char('&')) == text)
                return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Clicks a choice, then OK or Abbrechen, and waits for the dialog to go.
    void Choose(const QString& choice, QDialogButtonBox::StandardButton close)
    {
        QDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        if (!choice.isEmpty())
            ButtonNamed(dialog, choice)->click();
        dialog->findChild<QDialogButtonBox*>()->button(close)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotentialDialog == nullptr; }, 5000));
    }

    // The readout a fresh model gives with the inner potential.
    static QString Refracted(bool surfaceOnly, int volts, beugung::Extended innerPotential)
    {
        auto model = beugung::Prepared({surfaceOnly, 90, 507, volts});
        model->InnerPotential = innerPotential;
        return QString::fromStdString(beugung::ComputeIntensity(*model, volts));
    }
};

TEST_F(InnerPotentialTest, NickelFromTheMenuIsSaidAndComputedAndAusRestoresTheDesign)
{
    form->Button6->Click();  // "Zur Simulation"
    // The focus where the handlers below leave it, outside the simulation.
    form->ScrollBar2->SetFocus();
    const QImage designed = Simulation();
    TakeTrace();
    EXPECT_FALSE(form->InnerPotentialLabel->isVisibleTo(form.get()));

    Choose(QString::fromUtf8("Nickel (Literatur)"), QDialogButtonBox::Ok);
    EXPECT_EQ(form->InnerPotential(), beugung::NickelInnerPotential);
    EXPECT_EQ(TakeTrace(), (toolkit::TStringList{"SetInnerPotential", "ComputeIntensity"}));
    EXPECT_TRUE(form->InnerPotentialLabel->isVisibleTo(form.get()));
    EXPECT_EQ(form->InnerPotentialLabel->text(), QString::fromUtf8("Inneres Potential V₀ = 12,9 V"));
    EXPECT_EQ(form->InnerPotentialLabel->accessibleName(), form->InnerPotentialLabel->text());
    EXPECT_NE(Simulation(), designed);
    // The surface grating's atoms lie at z = 0: its reading stays.
    EXPECT_EQ(form->Edit2->text(), "9.392");
    EXPECT_EQ(form->Edit2->text(), Refracted(true, 54, 12.9L));
    // The space lattice, at 54 V and 50.7 degrees: the spot of 1927.
    form->RadioButton5->click();
    EXPECT_EQ(form->Edit2->text(), Refracted(false, 54, 12.9L));
    EXPECT_NE(form->Edit2->text(), Expected(false, 90, 507, 54));
    form->ScrollBar2->SetPosition(67);
    EXPECT_EQ(form->Edit2->text(), Refracted(false, 67, 12.9L));

    // Abbrechen changes nothing, whatever was chosen in the dialog.
    TakeTrace();
    Choose("aus", QDialogButtonBox::Cancel);
    EXPECT_EQ(form->InnerPotential(), beugung::NickelInnerPotential);
    EXPECT_TRUE(TakeTrace().empty());

    // "aus": 0, the line gone, the readings those without refraction, and
    // the simulation pixel for pixel as before.
    Choose("aus", QDialogButtonBox::Ok);
    EXPECT_EQ(form->InnerPotential(), 0);
    EXPECT_FALSE(form->InnerPotentialLabel->isVisibleTo(form.get()));
    EXPECT_EQ(form->Edit2->text(), Expected(false, 90, 507, 67));
    form->ScrollBar2->SetPosition(54);
    form->RadioButton4->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Simulation() == designed; }, 5000));
}

TEST_F(InnerPotentialTest, TheDialogTakesATypedValueInTenthsAndShowsTheCurrentOne)
{
    QDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto* value = dialog->findChild<QDoubleSpinBox*>("InnerPotentialValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value(), 0.0);
    EXPECT_EQ(value->maximum(), 30.0);
    EXPECT_EQ(value->decimals(), 1);
    // Typed with the German decimal comma, as a pupil would.
    value->selectAll();
    QTest::keyClicks(value, "10,8");
    QTest::keyClick(value, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotentialDialog == nullptr; }, 5000));
    EXPECT_EQ(form->InnerPotential(), 108);
    EXPECT_EQ(form->InnerPotentialLabel->text(), QString::fromUtf8("Inneres Potential V₀ = 10,8 V"));

    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QDoubleSpinBox*>("InnerPotentialValue")->text(), "10,8 V");
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotentialDialog == nullptr; }, 5000));
    EXPECT_EQ(form->InnerPotential(), 108);
}

TEST_F(InnerPotentialTest, TheSecondInfoPageExplainsTheBeamOf1927)
{
    const QImage before = Simulation();
    form->InnerPotentialPageAction->trigger();
    QDialog* page = form->InnerPotentialPageWindow;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    EXPECT_EQ(page->windowTitle(), "Raumgitter und inneres Potential");
    const auto* text = page->findChild<QTextBrowser*>("InnerPotentialText");
    ASSERT_NE(text, nullptr);
    const QString words = text->toPlainText();
    for (const char* part : {"Raumgitter und inneres Potential", "d · (sin β − sin α)", "50,7°",
                             "Originalveröffentlichung von 1927", "54 V und 50°", "67 V und 44,3°",
                             "λ′ = h / √(2 · m · e · (U + V₀))", "V₀ = 12,9 V", "10,75 ± 0,5 eV", "{111}-Azimut"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(part))) << part;
    // Asked again, the same window; the simulation and the designed info
    // page beneath are untouched, and no handler ran.
    form->Trace.clear();
    form->InnerPotentialPageAction->trigger();
    EXPECT_EQ(form->InnerPotentialPageWindow, page);
    EXPECT_TRUE(form->Trace.empty());
    EXPECT_EQ(Simulation(), before);
    EXPECT_TRUE(form->Panel7->isVisibleTo(form.get()));
    page->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotentialPageWindow == nullptr; }, 5000));
}

}  // namespace
