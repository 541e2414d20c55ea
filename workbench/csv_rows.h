// The rows and cells of the exporter's CSV tables (the curves' points, the chambers
// against the angle), read without a copy; numbers as the exporter writes them,
// whatever the locale.
#pragma once
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

// Takes the next line off *text (without its newline).
inline std::string_view nextRow(std::string_view *text)
{
    size_t end = text->find('\n');
    std::string_view row = text->substr(0, end);
    *text = end == std::string_view::npos ? std::string_view() : text->substr(end + 1);
    return row;
}

inline std::vector<std::string_view> cells(std::string_view row)
{
    std::vector<std::string_view> c;
    for (size_t at = 0;;) {
        size_t comma = row.find(',', at);
        c.push_back(row.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos)
            return c;
        at = comma + 1;
    }
}

// NaN for a cell that holds no number.
inline double number(std::string_view f)
{
    double v = NAN;
    std::from_chars(f.data(), f.data() + f.size(), v);
    return v;
}
