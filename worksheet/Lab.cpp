/*
 * Computes what the apparatus reads at a setting and searches a range for the highest
 * time-averaged reading. Both readings go through At, which picks the lattice of the wanted mode
 * and sets it anew on every call, as the state is shared between calls.
 */
#include "Lab.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "MeanIntensity.h"

namespace beugung::worksheet {

int ModelProbe::Maximum(SettingKind axis, const ApparatusSetting& fixed, int from, int to)
{
    ApparatusSetting at = fixed;
    SetValue(at, axis, 0);
    // The free setting was put to 0 above, so calls that differ in that meaningless field alone
    // share one entry.
    const auto key = std::tuple{static_cast<int>(axis), at.voltage, at.incidence, at.detector, at.surfaceOnly, from, to};
    if (auto it = maxima_.find(key); it != maxima_.end())
        return it->second;
    int best = from;
    double highest = -1;
    for (int value = from; value <= to; ++value) {
        SetValue(at, axis, value);
        const double reading = MeanIntensity(at);
        // Strictly greater keeps the first of equal readings; an empty range, with from above to,
        // gives from.
        if (reading > highest) {
            highest = reading;
            best = value;
        }
    }
    maxima_[key] = best;
    return best;
}

LatticeProbe::LatticeProbe() = default;
LatticeProbe::~LatticeProbe() = default;

ModelState& LatticeProbe::At(const ApparatusSetting& setting)
{
    std::unique_ptr<ModelState>& model = setting.surfaceOnly ? surface_ : space_;
    if (!model) {
        model = std::make_unique<ModelState>();
        BuildLattice(*model, setting.surfaceOnly);
    }
    // The incidence bar runs the other way: position 90 is normal incidence.
    SetIncidenceAngle(*model, IncidencePositionMax - setting.incidence);
    SetDetectorAngle(*model, setting.detector);
    SetVoltage(*model, setting.voltage);
    return *model;
}

double LatticeProbe::Intensity(const ApparatusSetting& setting)
{
    ModelState& model = At(setting);
    ComputeIntensity(model, setting.voltage);
    return model.Intensity;
}

double LatticeProbe::MeanIntensity(const ApparatusSetting& setting)
{
    return beugung::MeanIntensity(At(setting), setting.voltage);
}

}  // namespace beugung::worksheet
