/*
 * Cuts UTF-8 text into pieces of one code point each, taking the length from the lead byte alone.
 */
#include "Canvas.h"

#include <algorithm>

namespace beugung::draw {

std::vector<std::string> Characters(std::string_view text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A sequence broken off at the end of the text gives a shorter last piece.
        length = std::min(length, text.size() - i);
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace beugung::draw
