// What the checker sees of the apparatus: the current setting, the pupil's
// recorded series as plain data and whether the map is shown, fed by each
// front end from its own instrument; and the model it computes expected
// values with.
#pragma once

#include "ModelState.h"
#include "Settings.h"

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace beugung::worksheet {

struct LabPoint {
    int value = 0;          // the free setting, held units
    double intensity = 0;   // the readout's value, as the model computed it
};

struct LabSeries {
    SettingKind axis = SettingKind::Voltage;
    ApparatusSetting fixed;          // the free setting's field means nothing
    std::vector<LabPoint> points;    // measured and computed together, any order
};

struct LabState {
    ApparatusSetting setting;
    std::vector<LabSeries> series;
    bool mapShown = false;
    // The incidence and mode of the map shown.
    ApparatusSetting mapSetting;
};

// The model's reading at a setting, as the window computes it.
class ModelProbe {
public:
    virtual ~ModelProbe() = default;
    virtual double Intensity(const ApparatusSetting& setting) = 0;
    // The time-averaged intensity (MeanIntensity.h): free of the flicker
    // with which the twelve instants of the readout catch the turning wave,
    // so that its maxima lie where the waves really add in step.
    virtual double MeanIntensity(const ApparatusSetting& setting) = 0;

    // Where the time-averaged intensity along `axis` over from..to (held
    // units, both included, every step) is highest, the other settings of
    // `fixed`; the first of equal ones. Remembered, as a sheet asks it more
    // than once.
    int Maximum(SettingKind axis, const ApparatusSetting& fixed, int from, int to);

private:
    std::map<std::tuple<int, int, int, int, bool, int, int>, int> maxima_;
};

// The model itself, a lattice of each mode built when first needed.
class LatticeProbe : public ModelProbe {
public:
    LatticeProbe();
    ~LatticeProbe() override;
    double Intensity(const ApparatusSetting& setting) override;
    double MeanIntensity(const ApparatusSetting& setting) override;

private:
    ModelState& At(const ApparatusSetting& setting);
    std::unique_ptr<ModelState> surface_;
    std::unique_ptr<ModelState> space_;
};

}  // namespace beugung::worksheet
