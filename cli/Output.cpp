#include "Output.h"

#include "GermanCsv.h"
#include "Meter.h"
#include "NumberFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace beugung::cli {

namespace {

// The scanned column: the value as the window's readout shows it.
const std::string& AxisText(const Reading& reading, SettingKind axis)
{
    switch (axis) {
    case SettingKind::Detector:
        return reading.detector;
    case SettingKind::Voltage:
        return reading.voltage;
    case SettingKind::Incidence:
        break;
    }
    return reading.incidence;
}

}  // namespace

std::string RoundTrip(long double value)
{
    return ShortestText(value);
}

std::string RoundTrip(double value)
{
    return ShortestText(value);
}

std::string PlainText(const Reading& reading)
{
    std::string text;
    text += "Beschleunigungsspannung U: " + reading.voltage + " V\n";
    text += "de-Broglie-Wellenl\u00E4nge \u03BB: " + reading.wavelength + " pm\n";
    text += "Einfallswinkel (zum Lot): " + reading.incidence + "\u00B0\n";
    text += "Winkel des Detektors (zum Lot): " + reading.detector + "\u00B0\n";
    text += std::string("Nickelkristall: ") +
            (reading.setting.surfaceOnly ? "als 2D-Reflexionsgitter" : "als Raumgitter") + "\n";
    if (reading.setting.innerPotential != 0)
        text += "Inneres Potential V\u2080: " + InnerPotentialText(reading.setting.innerPotential) +
                " V\n";
    text += "Intensit\u00E4t: " + reading.intensity + "\n";
    return text;
}

std::string Json(const Reading& reading)
{
    const double intensity = reading.intensityRaw;
    nlohmann::ordered_json meter;
    meter["hoch"] = LimitedMeterLevel(MeterLevel(intensity, SensitivityHigh));
    meter["mittel"] = LimitedMeterLevel(MeterLevel(intensity, SensitivityMedium));
    meter["niedrig"] = LimitedMeterLevel(MeterLevel(intensity, SensitivityLow));

    nlohmann::ordered_json json;
    json["voltage"] = reading.voltage;
    json["wavelength"] = reading.wavelength;
    json["incidence"] = reading.incidence;
    json["detector"] = reading.detector;
    json["lattice"] = reading.setting.surfaceOnly ? "surface" : "space";
    json["inner_potential"] = InnerPotentialText(reading.setting.innerPotential);
    json["intensity"] = reading.intensity;
    json["intensity_raw"] = intensity;
    if (reading.meanIntensityRaw) {
        json["mean_intensity"] = reading.meanIntensity;
        json["mean_intensity_raw"] = *reading.meanIntensityRaw;
    }
    // Stand-in, replaced below by the full extended value.
    json["total_sum"] = static_cast<double>(reading.totalSum);
    json["meter_level"] = meter;
    if (reading.firstOrderVoltage)
        json["first_order_voltage"] = *reading.firstOrderVoltage;
    else
        json["first_order_voltage"] = nullptr;
    if (reading.gratingVoltage)
        json["grating_voltage"] = *reading.gratingVoltage;
    else
        json["grating_voltage"] = nullptr;
    // The JSON writer prints doubles only, in their shortest form, which for
    // the sum can be as few as 14 significant digits. The sum is an extended
    // real; its own shortest round-trip text (18 to 21 digits) takes the
    // stand-in's place. The key occurs once, so the swap is unambiguous.
    std::string text = json.dump(2);
    const std::string key = "\"total_sum\": ";
    const std::string standIn = key + nlohmann::json(static_cast<double>(reading.totalSum)).dump();
    const std::size_t at = text.find(standIn);
    if (at != std::string::npos)
        text.replace(at, standIn.size(), key + RoundTrip(reading.totalSum));
    return text + "\n";
}

std::string Csv(SettingKind axis, SettingKind curveAxis, const std::vector<std::vector<Reading>>& curves,
                bool decimalComma)
{
    const char separator = decimalComma ? ';' : ',';
    // Every field is a name or a number; in a number the only '.' is the
    // decimal point.
    const auto field = [decimalComma](std::string text) {
        if (decimalComma)
            std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    const bool several = curves.size() > 1;
    // With decimal commas the German CSV of the window: its heads with
    // units, and the byte-order mark.
    const auto head = [decimalComma](SettingKind kind) {
        return decimalComma ? GermanCsvHead(Describe(kind)) : std::string(Describe(kind).name);
    };
    std::string text = decimalComma ? std::string(Utf8ByteOrderMark) : std::string();
    if (several)
        text += head(curveAxis) + separator;
    const bool withMean = !curves.empty() && !curves.front().empty() && curves.front().front().meanIntensityRaw;
    text += head(axis) + separator + (decimalComma ? "Intensit\u00E4t" : "intensity") + separator +
            (decimalComma ? "Intensit\u00E4t ungerundet" : "intensity_raw");
    if (withMean)
        text += std::string(1, separator) + (decimalComma ? "zeitlich gemittelt" : "mean_intensity");
    text += "\n";
    for (const auto& curve : curves) {
        for (const Reading& reading : curve) {
            if (several)
                text += field(AxisText(reading, curveAxis)) + separator;
            text += field(AxisText(reading, axis)) + separator + field(reading.intensity) + separator +
                    field(RoundTrip(reading.intensityRaw));
            text += withMean ? separator + field(reading.meanIntensity) + "\n" : std::string("\n");
        }
    }
    return text;
}

}  // namespace beugung::cli
