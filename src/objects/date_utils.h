#pragma once
// The date functions scripts see (TDateTime = days since 1899-12-30, the
// fraction the time of day).
#include <cstdint>
#include <string>

namespace pasrun {

double EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);  // EConvertError when invalid
double EncodeTime(std::uint16_t hour, std::uint16_t min, std::uint16_t sec, std::uint16_t mSec);
bool TryEncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, double& date);
bool TryEncodeTime(std::uint16_t hour, std::uint16_t min, std::uint16_t sec, std::uint16_t mSec, double& time);
void DecodeDate(double dateTime, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day);
void DecodeTime(double dateTime, std::uint16_t& hour, std::uint16_t& min, std::uint16_t& sec, std::uint16_t& mSec);
std::uint16_t DayOfWeek(double dateTime);  // 1 = Sunday ... 7 = Saturday
double Date();
double Time();
double Now();
std::int64_t DateTimeToUnix(double d);
double UnixToDateTime(std::int64_t u);
// The regional short date form (ISO yyyy-mm-dd in the C locale).
std::string DateToStr(double d);
// Reads "yyyy-mm-dd" (also '/' or '.') or the regional day/month order;
// EConvertError "'s' is not a valid date" otherwise.
double StrToDate(const std::string& s);
// Format letters: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// am/pm a/p ampm c t tt; text in quotes is copied; '/' and ':' are kept.
std::string FormatDateTime(const std::string& fmt, double d);

}  // namespace pasrun
