/*
 * Parses JSON that may hold comments and notes the line of every value and key, so that a message
 * can point to its place in the text. Read skips a byte order mark, then Value branches by the
 * first character and recurses through objects and arrays, passing on the child's JSON pointer. A
 * failure is stored in error_ and handed up as an empty optional or false until Read returns it.
 * The functions share one position and line, so each starts where the last one stopped.
 */
#include "SheetReader.h"

#include "WorksheetTexts.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace beugung::worksheet {

namespace {

using Json = nlohmann::ordered_json;

// A pointer's reference token escapes '~' and '/' (RFC 6901).
std::string Escaped(const std::string& key)
{
    // Without this, a key "a/b" would look like two levels; it becomes "a~1b". Going through the
    // key once keeps the "~" of an inserted "~1" from being escaped again.
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::variant<ReadDocument, ReadError> Read()
    {
        ReadDocument document;
        // Value and Object write straight into the document's own map, so lines_ is good while
        // this local document lives.
        lines_ = &document.lines;
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
        if (!SkipBlank())
            return error_;
        if (AtEnd())
            return ReadError{line_, std::string(texts::EmptyFile)};
        auto value = Value("");
        if (!value)
            return error_;
        if (!SkipBlank())
            return error_;
        if (!AtEnd())
            return ReadError{line_, std::string(texts::TrailingText)};
        document.value = std::move(*value);
        return document;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Advance()
    {
        // Counted as the line break is passed, so code that moves pos_ by itself must not skip
        // one.
        if (text_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
    // The message gets the current line_, so callers set line_ back first when the error is better
    // shown where something began. Returning false lets SkipBlank hand the result straight on.
    bool Fail(std::string message)
    {
        error_ = ReadError{line_, std::move(message)};
        return false;
    }

    // Whitespace and comments; false for a comment that never ends.
    bool SkipBlank()
    {
        for (;;) {
            while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek())))
                Advance();
            if (text_.substr(pos_, 2) == "//") {
                while (!AtEnd() && Peek() != '\n')
                    Advance();
            } else if (text_.substr(pos_, 2) == "/*") {
                const int start = line_;
                Advance();
                Advance();
                while (!AtEnd() && text_.substr(pos_, 2) != "*/")
                    Advance();
                if (AtEnd()) {
                    line_ = start;
                    return Fail(std::string(texts::OpenComment));
                }
                Advance();
                Advance();
            } else {
                return true;
            }
        }
    }

    // Expects the position on the value's first character and leaves blanks after it to the
    // caller. At the end of the text Peek gives '\0', which matches no branch and ends as an
    // unexpected character.
    std::optional<Json> Value(const std::string& pointer)
    {
        (*lines_)[pointer] = line_;
        const char c = Peek();
        if (c == '{')
            return Object(pointer);
        if (c == '[')
            return Array(pointer);
        if (c == '"') {
            auto s = String();
            if (!s)
                return std::nullopt;
            return Json(*s);
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Number();
        // The word is matched as a prefix; in "truex" the x is left for the caller, which reports
        // a missing comma or trailing text.
        for (const auto& [word, value] : {std::pair<std::string_view, Json>{"true", true}, {"false", false}, {"null", nullptr}}) {
            if (text_.substr(pos_, word.size()) == word) {
                pos_ += word.size();
                return value;
            }
        }
        if (c == '\'')
            Fail(std::string(texts::SingleQuotes));
        else
            Fail(texts::UnexpectedCharacter(Shown()));
        return std::nullopt;
    }

    // The character at the position as the teacher typed it, UTF-8 whole.
    std::string Shown() const
    {
        if (AtEnd())
            return {};
        std::size_t n = 1;
        // The lead byte tells the length: "ü" starts with 0xC3, so 2 bytes are taken. substr stops
        // at the end of the text if the character is cut short.
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        return std::string(text_.substr(pos_, n));
    }

    std::optional<Json> Object(const std::string& pointer)
    {
        Json object = Json::object();
        Advance();  // {
        if (!SkipBlank())
            return std::nullopt;
        if (Peek() == '}') {
            Advance();
            return object;
        }
        // Lets the next round tell a decimal comma: in 50,7 Number stops at the comma, AfterItem
        // passes it and the 7 stands where a key must start. Array has no such test, as [50,7] is
        // a valid pair.
        bool afterNumber = false;
        for (;;) {
            if (afterNumber && std::isdigit(static_cast<unsigned char>(Peek()))) {
                // "detektor": 50,7 reads as 50 and a stray 7: a German
                // teacher meant one number.
                Fail(std::string(texts::DecimalComma));
                return std::nullopt;
            }
            if (Peek() != '"') {
                Fail(AtEnd() ? std::string(texts::ObjectNotClosed)
                             : (Peek() == '}' ? std::string(texts::CommaBeforeBrace) : std::string(texts::KeyExpected)));
                return std::nullopt;
            }
            const int keyLine = line_;
            auto key = String();
            if (!key)
                return std::nullopt;
            // Refused before the value is read; otherwise the later entry would silently replace
            // the earlier one.
            if (object.contains(*key)) {
                line_ = keyLine;
                Fail(texts::DuplicateKey(*key));
                return std::nullopt;
            }
            if (!SkipBlank())
                return std::nullopt;
            if (Peek() != ':') {
                Fail(texts::ColonExpected(*key));
                return std::nullopt;
            }
            Advance();
            if (!SkipBlank())
                return std::nullopt;
            const std::string child = pointer + "/" + Escaped(*key);
            (*lines_)[child + "#"] = keyLine;
            auto value = Value(child);
            if (!value)
                return std::nullopt;
            afterNumber = value->is_number();
            object[*key] = std::move(*value);
            switch (AfterItem('}', texts::ObjectNotClosed)) {
            case Next::Item: continue;
            case Next::Closed: return object;
            case Next::Failed: return std::nullopt;
            }
        }
    }

    enum class Next { Item, Closed, Failed };

    // After an entry of an object or an array: a comma and the next entry,
    // or the closing bracket.
    Next AfterItem(char close, std::string_view notClosed)
    {
        if (!SkipBlank())
            return Next::Failed;
        // The comma and the blanks after it are passed, so the caller sees the next entry or,
        // after a comma too many, the closing bracket, and can name that mistake.
        if (Peek() == ',') {
            Advance();
            return SkipBlank() ? Next::Item : Next::Failed;
        }
        if (Peek() == close) {
            Advance();
            return Next::Closed;
        }
        Fail(AtEnd() ? std::string(notClosed) : std::string(texts::CommaExpected));
        return Next::Failed;
    }

    std::optional<Json> Array(const std::string& pointer)
    {
        Json array = Json::array();
        Advance();  // [
        if (!SkipBlank())
            return std::nullopt;
        if (Peek() == '}') {
            Fail(std::string(texts::ArrayNotClosed));
            return std::nullopt;
        }
        if (Peek() == ']') {
            Advance();
            return array;
        }
        for (;;) {
            if (AtEnd() || Peek() == '}') {
                Fail(std::string(texts::ArrayNotClosed));
                return std::nullopt;
            }
            // An empty array has returned above, so a bracket here follows a comma.
            if (Peek() == ']') {
                Fail(std::string(texts::CommaBeforeBracket));
                return std::nullopt;
            }
            auto value = Value(pointer + "/" + std::to_string(array.size()));
            if (!value)
                return std::nullopt;
            array.push_back(std::move(*value));
            switch (AfterItem(']', texts::ArrayNotClosed)) {
            case Next::Item: continue;
            case Next::Closed: return array;
            case Next::Failed: return std::nullopt;
            }
        }
    }

    std::optional<std::string> String()
    {
        const int start = line_;
        Advance();  // "
        std::string out;
        for (;;) {
            // A raw line break ends the search, so a forgotten quote is reported on its own line
            // and not somewhere further down.
            if (AtEnd() || Peek() == '\n') {
                line_ = start;
                Fail(std::string(texts::StringNotClosed));
                return std::nullopt;
            }
            const char c = Peek();
            Advance();
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character goes back to the top of the loop, which reports
            // the open string.
            if (AtEnd())
                continue;
            const char e = Peek();
            Advance();
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'r': out += '\r'; break;
            case 'u': {
                auto code = Hex4();
                if (!code)
                    return std::nullopt;
                std::uint32_t cp = *code;
                if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                    pos_ += 2;
                    auto low = Hex4();
                    if (!low)
                        return std::nullopt;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                Fail(texts::BadEscape(e));
                return std::nullopt;
            }
        }
    }

    std::optional<std::uint32_t> Hex4()
    {
        // Takes exactly four digits: "00fc" gives 252. At the end of the text Peek's '\0' is no
        // hex digit and fails the same way as a wrong letter.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                Fail(texts::BadEscape('u'));
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
            Advance();
        }
        return value;
    }

    static void AppendUtf8(std::string& out, std::uint32_t cp)
    {
        // The size of the code point decides the number of bytes. 0xFC (ü) takes the second
        // branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x3C is 0xBC.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::optional<Json> Number()
    {
        // Gathers whatever could belong to a number and leaves the grammar to the parser, so
        // "1.2.3" or "01" is reported whole. The false argument makes parse return a discarded
        // value instead of throwing.
        const std::size_t start = pos_;
        if (Peek() == '-')
            Advance();
        while (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.' || Peek() == 'e' || Peek() == 'E' ||
               Peek() == '+' || Peek() == '-')
            Advance();
        const std::string literal(text_.substr(start, pos_ - start));
        // JSON's own grammar, checked by nlohmann's parser.
        Json value = Json::parse(literal, nullptr, false);
        if (value.is_discarded() || !value.is_number()) {
            Fail(texts::BadNumber(literal));
            return std::nullopt;
        }
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    ReadError error_;
    std::map<std::string, int>* lines_ = nullptr;
};

}  // namespace

int ReadDocument::LineOf(std::string pointer) const
{
    for (;;) {
        if (auto it = lines.find(pointer); it != lines.end())
            return it->second;
        const auto slash = pointer.rfind('/');
        if (slash == std::string::npos)
            return 1;
        pointer.erase(slash);
    }
}

std::variant<ReadDocument, ReadError> ReadJsonWithComments(std::string_view text)
{
    return Reader(text).Read();
}

}  // namespace beugung::worksheet
