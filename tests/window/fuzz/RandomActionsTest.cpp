// A seeded random run of user actions on the real window: keys on the three
// scroll bars, clicks on every radio button and push button, the info panel
// shown and hidden. After sampled actions the readouts, the meter and the
// marker must equal what a fresh model computes for the settings the
// controls show. Built with AddressSanitizer and UndefinedBehaviorSanitizer,
// any memory or arithmetic fault ends the run with a report.
//
// BEUGUNG_FUZZ_ACTIONS (default 5000) and BEUGUNG_FUZZ_SEED choose the run.
#include "Unit1.h"

#include "FormLayout.h"
#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "Meter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The settings the controls show, recomputed from scratch.
void ExpectConsistent(TForm1& form, int action)
{
    SCOPED_TRACE(::testing::Message() << "after action " << action);
    auto model = std::make_unique<beugung::ModelState>();
    beugung::BuildLattice(*model, form.RadioButton4->Checked());
    const std::string incidence = beugung::SetIncidenceAngle(*model, form.ScrollBar3->Position());
    const std::string detector = beugung::SetDetectorAngle(*model, form.ScrollBar1->Position());
    const beugung::VoltageTexts voltage = beugung::SetVoltage(*model, form.ScrollBar2->Position());
    const std::string readout = beugung::ComputeIntensity(*model, form.ScrollBar2->Position());

    EXPECT_EQ(form.Edit5->text().toStdString(), incidence);
    EXPECT_EQ(form.Edit1->text().toStdString(), detector);
    EXPECT_EQ(form.Edit3->text().toStdString(), voltage.voltage);
    EXPECT_EQ(form.Edit4->text().toStdString(), voltage.wavelength);
    EXPECT_EQ(form.Edit2->text().toStdString(), readout);
    EXPECT_EQ(form.Model().Intensity, model->Intensity);

    const double sensitivity = form.RadioButton3->Checked()   ? beugung::SensitivityHigh
                               : form.RadioButton2->Checked() ? beugung::SensitivityMedium
                                                              : beugung::SensitivityLow;
    EXPECT_EQ(form.Sensitivity, sensitivity);
    const int level = beugung::LimitedMeterLevel(beugung::MeterLevel(model->Intensity, sensitivity));
    EXPECT_EQ(form.ProgressBar1->Position(), level);
    EXPECT_GE(form.PeakLevel, level);
    EXPECT_LE(form.PeakLevel, beugung::MeterMaximum);
    EXPECT_EQ(form.Panel3->y(), layout::MarkerBaseTop - form.PeakLevel);
    // Exactly one button of each group is selected.
    EXPECT_NE(form.RadioButton4->Checked(), form.RadioButton5->Checked());
    EXPECT_EQ(int(form.RadioButton1->Checked()) + int(form.RadioButton2->Checked()) + int(form.RadioButton3->Checked()), 1);
}

TEST(RandomActions, TheWindowStaysConsistent)
{
    const int actions = EnvironmentNumber("BEUGUNG_FUZZ_ACTIONS", 5000);
    const int seed = EnvironmentNumber("BEUGUNG_FUZZ_SEED", 20261215);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::cout << "random run: " << actions << " actions, seed " << seed << std::endl;

    TForm1 form;
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    toolkit::TScrollBar* const bars[] = {form.ScrollBar1, form.ScrollBar2, form.ScrollBar3};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                            Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    QAbstractButton* const buttons[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3, form.RadioButton4,
                                        form.RadioButton5, form.Button1, form.Button3, form.Button4, form.Button6,
                                        form.Button2};
    int closes = 0;
    for (int action = 1; action <= actions; ++action) {
        const unsigned kind = random() % 10;
        if (kind < 6) {
            // Mostly keys, and runs of them, as when a key is held down.
            toolkit::TScrollBar* bar = bars[random() % 3];
            const Qt::Key key = keys[random() % 8];
            const int repeat = key == Qt::Key_Home || key == Qt::Key_End ? 1 : 1 + int(random() % 3);
            for (int n = 0; n < repeat; ++n)
                QTest::keyClick(bar, key);
        } else if (kind < 9) {
            QAbstractButton* button = buttons[random() % std::size(buttons)];
            button->click();
            if (button == form.Button2) {
                EXPECT_FALSE(form.isVisible());
                ++closes;
                form.show();  // the next run of the program, as it were
            }
        } else {
            form.Button5->Click();  // the hidden first-order button, from code
        }
        if (action % 50 == 0 || action == actions)
            ExpectConsistent(form, action);
        if (::testing::Test::HasFailure())
            break;
    }
    std::cout << "closed by \"Ende\" " << closes << " times" << std::endl;
}

}  // namespace
