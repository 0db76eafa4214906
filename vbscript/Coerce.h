#pragma once

#include "vbscript/Value.h"

#include <QDateTime>

namespace vbs {

// A plain value: a Ref followed, an object replaced by its default value.
Value scalar(const Value &v);

// Text to number as the language reads it ("  12 ", "&HFF", "1.5e3");
// false when the text is no number.
bool parseNumber(const QString &text, double &out);
// Text to date ("2026-12-14", "12/14/2026 5:30 PM", "17:30"); false when it is none.
bool parseDate(const QString &text, double &out);

double toDouble(const Value &v); // 13 for non-numeric text, 94 for Null
int32_t toLong(const Value &v);  // rounded half to even, 6 on overflow
int toInteger(const Value &v);   // 16-bit range
bool toBool(const Value &v);
QString toStr(const Value &v); // 94 for Null
double toDate(const Value &v);
// The numeric value as it takes part in arithmetic: Empty becomes Integer 0,
// text becomes Double; Null stays Null.
Value toNumeric(const Value &v);

// The text in upper (or lower) case as UCase and LCase give it: each
// character mapped to its own case, one character for one ("ß" has no
// capital of its own and stays "ß", where a full case mapping would make it
// "SS"). The result is as long as the text, built in one pass that gives way
// to the time-out.
QString caseMapped(const QString &text, bool upper);

// Round half to even, as the language's integer conversions do.
double roundHalfEven(double x);

QString numberToString(double x, bool single = false);
QString dateToString(double d);
QString dateToString(double d, bool withDate, bool withTime);

// Dates are days since 30 December 1899, the fraction the time of day.
// Dates run from 1 January 100 to 31 December 9999; a date outside raises
// the error given (5 "Invalid procedure call or argument" by default).
double checkedDate(double serial, int errorNumber = 5);
double dateFromParts(int year, int month, int day);
double timeFromParts(int hour, int minute, int second);
QDate dateOf(double d);
void timeOf(double d, int &hour, int &minute, int &second);
double fromDateTime(const QDateTime &when);
QDateTime toDateTime(double d);

// VarType number and TypeName of a value.
int varType(const Value &v);
QString typeName(const Value &v);

} // namespace vbs
