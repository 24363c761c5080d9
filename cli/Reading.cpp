// One reading, and the defaults of a scan that the command line's checks
// fill in, apart from the scans themselves: none of it needs threads, so the
// browser edition builds it too.
#include "Scan.h"

#include "Geometry.h"
#include "Grating.h"
#include "Intensity.h"
#include "Lattice.h"
#include "MeanIntensity.h"
#include "Refraction.h"

namespace beugung::cli {

std::unique_ptr<ModelState> ModelWithLattice(bool surfaceOnly)
{
    auto model = std::make_unique<ModelState>();
    BuildLattice(*model, surfaceOnly);
    return model;
}

SettingKind DefaultCurveAxis(SettingKind scanned)
{
    return scanned == SettingKind::Voltage ? SettingKind::Detector : SettingKind::Voltage;
}

Range FullRange(SettingKind axis)
{
    const SettingDescription& setting = Describe(axis);
    return {setting.min, setting.max, 1};
}

Reading Measure(ModelState& model, const ApparatusSetting& setting, bool withMean)
{
    Reading reading;
    reading.setting = setting;
    // The incidence scroll bar runs the other way: position 90 is normal
    // incidence.
    reading.incidence = SetIncidenceAngle(model, IncidencePositionMax - setting.incidence);
    reading.detector = SetDetectorAngle(model, setting.detector);
    model.InnerPotential = InnerPotentialVolts(setting.innerPotential);
    const VoltageTexts texts = SetVoltage(model, setting.voltage);
    reading.voltage = texts.voltage;
    reading.wavelength = texts.wavelength;
    reading.intensity = ComputeIntensity(model, setting.voltage);
    reading.intensityRaw = model.Intensity;
    reading.totalSum = model.TotalSum;
    reading.firstOrderVoltage = FirstOrderVoltage(model);
    reading.gratingVoltage = WholeGratingVoltage(model);
    if (withMean) {
        reading.meanIntensityRaw = MeanIntensity(model, setting.voltage);
        reading.meanIntensity = MeanIntensityReadout(*reading.meanIntensityRaw);
    }
    return reading;
}

}  // namespace beugung::cli
