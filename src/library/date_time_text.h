#pragma once
// TDateTime values (days since 1899-12-30, fraction = time of day) and their
// texts in the platform's general formats.
#include <string>

namespace pasrun {

double nowAsDateTime();
// The general date-time text of DateTimeToStr: locale date and time; in the
// C/POSIX locale the ISO forms "yyyy-mm-dd hh:nn:ss".
std::string dateTimeToText(double dateTime);

}  // namespace pasrun
