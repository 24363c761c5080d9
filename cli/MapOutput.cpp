#include "MapOutput.h"

#include "Arguments.h"
#include "MeanIntensity.h"
#include "Progress.h"
#include "Signals.h"

#include <algorithm>

namespace beugung::cli {

using namespace std::chrono_literals;

std::optional<std::vector<double>> ComputeMap(const map::MapGrid& grid)
{
    const FinishGracefully graceful;
    ProgressBar progress;
    const auto start = std::chrono::steady_clock::now();
    map::MapComputation computation(grid);
    while (!computation.finished() && !Stopped()) {
        computation.waitForChange(100ms);
        progress.Update(computation.done(), computation.total(), std::chrono::steady_clock::now() - start);
    }
    computation.cancel();
    computation.wait();
    progress.Finish();
    if (Stopped())
        return std::nullopt;
    return computation.values();
}

std::string MapCsv(const map::MapGrid& grid, const std::vector<double>& values, bool decimalComma)
{
    const char separator = decimalComma ? ';' : ',';
    const std::string_view decimal = decimalComma ? "," : ".";
    const auto field = [decimalComma](std::string text) {
        if (decimalComma)
            std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    const int rows = grid.voltage.count();
    const int columns = grid.detector.count();
    std::string text = std::string(VoltageSetting.name) + separator + std::string(DetectorSetting.name) + separator +
                       "mean_intensity\n";
    text.reserve(text.size() + grid.points() * 20);
    for (int row = 0; row < rows; ++row) {
        const std::string voltage = field(DisplayValue(SettingKind::Voltage, grid.voltage.at(row))) + separator;
        for (int column = 0; column < columns; ++column) {
            text += voltage;
            text += field(DisplayValue(SettingKind::Detector, grid.detector.at(column)));
            text += separator;
            text += MeanIntensityReadout(values[static_cast<std::size_t>(column) * rows + row], decimal);
            text += '\n';
        }
    }
    return text;
}

}  // namespace beugung::cli
