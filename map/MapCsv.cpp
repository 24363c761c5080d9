/*
 * Writes the map's grid and its intensities as CSV text, a header and then one line per point. The
 * numbers go through the shared readout functions, with the chosen decimal mark.
 */
#include "MapCsv.h"

#include "GermanCsv.h"
#include "MeanIntensity.h"

namespace beugung::map {

// `values` must hold at least grid.points() numbers. A grid with an empty axis gives the header
// alone.
std::string MapCsv(const MapGrid& grid, const std::vector<double>& values, bool decimalComma, CsvHeads heads)
{
    const std::string separator = decimalComma ? ";" : ",";
    const std::string_view decimal = decimalComma ? "," : ".";
    const auto head = [](const SettingDescription& setting) {
        return std::string(setting.noun) + " in " + std::string(setting.unitName);
    };
    // The heads do not depend on decimalComma; the byte order mark goes only before the German
    // ones.
    std::string text = heads == CsvHeads::German
                           ? std::string(Utf8ByteOrderMark) + head(VoltageSetting) + separator + head(DetectorSetting) + separator + "zeitlich gemittelt\n"
                           : std::string(VoltageSetting.name) + separator + std::string(DetectorSetting.name) +
                                 separator + "mean_intensity\n";
    const int rows = grid.voltage.count();
    const int columns = grid.detector.count();
    text.reserve(text.size() + grid.points() * 20);
    for (int row = 0; row < rows; ++row) {
        const std::string voltage = ValueText(VoltageSetting, grid.voltage.at(row), decimal) + separator;
        for (int column = 0; column < columns; ++column) {
            text += voltage;
            text += ValueText(DetectorSetting, grid.detector.at(column), decimal);
            text += separator;
            // The values lie column by column while the lines go row by row: with 3 rows, column 2
            // and row 1 read index 2 * 3 + 1 = 7.
            text += MeanIntensityReadout(values[static_cast<std::size_t>(column) * rows + row], decimal);
            text += '\n';
        }
    }
    return text;
}

}  // namespace beugung::map
