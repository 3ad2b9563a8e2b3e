#pragma once
// Number texts for the data-access classes, kept apart from the object
// model's headers (its EConvertError is the class library's, not the
// conversion module's).
#include <cstdint>
#include <string>
#include <string_view>

namespace pasrun::numtext {

// Decimal integers with an optional sign ('$' hex too), surrounding blanks
// allowed; false when the text is no integer or does not fit.
bool parseInteger(std::string_view s, std::int64_t& out);
// Floats with '.' as the decimal point and an optional exponent.
bool parseFloat(std::string_view s, double& out);
// The general format with 15 significant digits (3 → "3", 1e20 → "1E20").
std::string floatText(double v);
// The general format with `digits` significant digits (1 to 18).
std::string floatText(double v, int digits);
std::string integerText(std::int64_t v);
// FormatFloat's patterns: up to three sections "positive;negative;zero";
// in a section '0' is a digit always shown, '#' a digit shown when needed,
// '.' the decimal point, ',' (anywhere before it) thousands separators,
// "E+00"/"E-00" scientific form, text in quotes copied, other characters
// kept. An empty pattern gives the general format.
std::string formatFloat(std::string_view pattern, double v);

}  // namespace pasrun::numtext
