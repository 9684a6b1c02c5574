#pragma once
// Text routines that give codes and numbers their uniform look: zero
// padding, document and reference numbers, request ids, date texts for XML
// and SQL conditions, dotted tariff and line codes, and the two fixed code
// lists of the additional-duty calculation. Pure functions; none touches
// the database. Turkish upper-casing is in core/turkish.h.

#include "core/turkish.h"

#include <QDate>
#include <QString>
#include <QUuid>

// Decimal text of n left-padded with "0" to w characters; a longer text is cut to its first w.
QString SayiSifirDoldur(int n, int w);
// t left-padded with "0" to w characters; a longer text is cut to its first w.
QString MetinSifirDoldur(const QString &t, int w);
// "a/bbbbbb": b padded to six digits (never cut); the whole cut to 16 characters.
QString EvrakNoFormatla(int a, int b);
QString EvrakNoFormatla2(int a, int b);
// "VLQ-n-mmmmmm": m padded to six digits. A longer m keeps all its digits,
// so that two numbers never give the same reference.
QString ReferansNoOlustur(int n, int m);
// The GUID's 32 hexadecimal digits in upper case, without braces and dashes.
QString GuidToHex32(const QUuid &guid);
// "yyyymmdd" to "yyyy-mm-ddT00:00:00"; any other text unchanged.
QString TarihXmlFormat(const QString &text);
// "(<field> >= {ts 'start 00:00:00'} AND <field> < {ts 'day after end 00:00:00'})":
// whole days, the last one to its very end (23:59:59.500 included).
QString TarihAraligiSql(const QString &fieldName, const QDate &start, const QDate &end);
// ab.c.defgh.ijk from the characters of t.
QString SatirKoduFormatla(const QString &t);
QString NoktalariSil(const QString &t);
// Exemption by the twelve customs country codes.
bool UlkeListesiKontrol(const QString &belgeReferansi, const QString &menseiUlke, const QString &gtipMenseiUlke);
// Exemption of the listed tariff headings of origin 400.
bool AbdGtipKontrol(const QString &gtip, const QString &menseiUlke, const QString &gtipMenseiUlke);
