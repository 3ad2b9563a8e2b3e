#pragma once
// The date functions scripts see (TDateTime = days since 1899-12-30, the
// fraction the time of day).
#include <cstdint>
#include <string>

namespace pasrun {

double EncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day);  // EConvertError when invalid
double EncodeTime(std::uint16_t Hour, std::uint16_t Min, std::uint16_t Sec, std::uint16_t MSec);
bool TryEncodeDate(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, double& Date);
bool TryEncodeTime(std::uint16_t Hour, std::uint16_t Min, std::uint16_t Sec, std::uint16_t MSec, double& Time);
void DecodeDate(double DateTime, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day);
void DecodeTime(double DateTime, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec, std::uint16_t& MSec);
std::uint16_t DayOfWeek(double DateTime);  // 1 = Sunday ... 7 = Saturday
double Date();
double Time();
double Now();
std::int64_t DateTimeToUnix(double D);
double UnixToDateTime(std::int64_t U);
// The regional short date form (ISO yyyy-mm-dd in the C locale).
std::string DateToStr(double D);
// Reads "yyyy-mm-dd" (also '/' or '.') or the regional day/month order;
// EConvertError "'s' is not a valid date" otherwise.
double StrToDate(const std::string& s);
// Format letters: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// am/pm a/p ampm c t tt; text in quotes is copied; '/' and ':' are kept.
std::string FormatDateTime(const std::string& fmt, double D);

}  // namespace pasrun
