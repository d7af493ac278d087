// Texts of the netz module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::netz::msg {

// Build hands this text to the module as its documentation, so it has to follow the members and
// option names that netz.cpp accepts.
inline constexpr auto Doc = brumo::base::FixedText(
    "HTTP-Client. Fünf Funktionen: hole/hole_text/sende/sende_json/pinge. Antwort als Wert-Typ "
    "mit Feldern status, inhalt, bytes, header, dauer_ms, url, erfolgreich. Optionen-Karte mit "
    "header, parameter, zeitlimit_ms, folge_redirects, ca_datei, tls_pruefen. "
    "TLS-Verifikation ist Default. Siehe docs/netz.md.");

// Placeholders in these texts are filled by position: here member, lower bound, upper bound,
// count. Calling hole with three arguments gives "netz.hole: erwartet 1–2 Argumente, bekam 3".
inline constexpr auto Arity = brumo::base::FixedText("netz.%s: erwartet %d–%d Argumente, bekam %d");
// The second placeholder is the argument's name and the third the type it had.
inline constexpr auto NotText = brumo::base::FixedText("netz.%s: %s muss text sein, bekam %s");
inline constexpr auto MethodNotText =
    brumo::base::FixedText("netz.%s: methode muss text sein, bekam %s");
inline constexpr auto UnknownMethod = brumo::base::FixedText("netz.%s: unbekannte HTTP-Methode %q");
inline constexpr auto BodyType =
    brumo::base::FixedText("netz.%s: body muss text, Bytes oder nichts sein, bekam %s");
// The member name is written out because only sende_json encodes JSON.
inline constexpr auto JsonFailed = brumo::base::FixedText("netz.sende_json: %w");

inline constexpr auto OptionsNotMap =
    brumo::base::FixedText("netz.%s: Optionen muss karte sein, bekam %s");
// Takes the key as the caller wrote it, then the option from the Suggestions table; a key without
// an entry there gets UnknownOption.
inline constexpr auto UnknownOptionHint =
    brumo::base::FixedText("netz.%s: unbekannte Option %q (meintest du %q?)");
inline constexpr auto UnknownOption = brumo::base::FixedText("netz.%s: unbekannte Option %q");
inline constexpr auto HeaderNotMap =
    brumo::base::FixedText("netz.%s: header muss karte sein, bekam %s");
inline constexpr auto ParamsNotMap =
    brumo::base::FixedText("netz.%s: parameter muss karte sein, bekam %s");
inline constexpr auto TimeoutNotGanz =
    brumo::base::FixedText("netz.%s: zeitlimit_ms muss ganz sein, bekam %s");
// The value arrives as decimal text, not as a number, since it may lie beyond 64 bits.
inline constexpr auto TimeoutNotPositive =
    brumo::base::FixedText("netz.%s: zeitlimit_ms muss > 0 sein, bekam %s");
inline constexpr auto FollowNotBool =
    brumo::base::FixedText("netz.%s: folge_redirects muss wahrheit sein, bekam %s");
inline constexpr auto CaNotText =
    brumo::base::FixedText("netz.%s: ca_datei muss text sein, bekam %s");
inline constexpr auto TlsNotBool =
    brumo::base::FixedText("netz.%s: tls_pruefen muss wahrheit sein, bekam %s");

inline constexpr auto UrlEmpty = brumo::base::FixedText("netz.%s: ungültige URL: leer");
inline constexpr auto UrlInvalid = brumo::base::FixedText("netz.%s: ungültige URL: %v");
// The last placeholder receives the whole URL text the caller gave, not just its scheme.
inline constexpr auto UrlScheme = brumo::base::FixedText(
    "netz.%s: ungültige URL: Schema muss http:// oder https:// sein, bekam %q");
inline constexpr auto UrlNoHost =
    brumo::base::FixedText("netz.%s: ungültige URL: Host fehlt in %q");
inline constexpr auto ParamNotText =
    brumo::base::FixedText("netz.%s: parameter[%q] muss text sein, bekam %s");
inline constexpr auto CaUnreadable =
    brumo::base::FixedText("netz.%s: ca_datei konnte nicht gelesen werden: %v");
inline constexpr auto CaNoPem =
    brumo::base::FixedText("netz.%s: ca_datei %q enthält keine gültigen PEM-Zertifikate");
// Written straight to standard error and not returned as a failure, hence the line break at its
// end.
inline constexpr auto TlsWarning =
    brumo::base::FixedText("netz: TLS-Verifikation deaktiviert für %s — nur in Tests verwenden!\n");
// Shared by a query that cannot be rebuilt and a header field that is refused.
inline constexpr auto BuildFailed =
    brumo::base::FixedText("netz.%s: Anfrage konnte nicht gebaut werden: %v");
inline constexpr auto HeaderNotText =
    brumo::base::FixedText("netz.%s: header[%q] muss text sein, bekam %s");
// Used both when reading the answer breaks off and when its bytes would not fit in memory a second
// time.
inline constexpr auto BodyUnreadable =
    brumo::base::FixedText("netz.%s: Antwort-Body konnte nicht gelesen werden: %v");
// The bound is the one set for the call; the address is that of the request that ran out of time,
// which after a redirect need not be the caller's.
inline constexpr auto Timeout =
    brumo::base::FixedText("netz.%s: Zeitlimit (%dms) überschritten für %s");
inline constexpr auto Redirects = brumo::base::FixedText("netz.%s: %s");
// The client's own report: method, address, the bound, the first address.
inline constexpr auto TooManyRedirects =
    brumo::base::FixedText("%s \"%s\": zu viele Redirects (>%d) ab %s");
// Chosen over ConnectFailed by words found in the client's error text.
inline constexpr auto TlsError = brumo::base::FixedText("netz.%s: TLS-Fehler: %v");
inline constexpr auto ConnectFailed =
    brumo::base::FixedText("netz.%s: Verbindung fehlgeschlagen: %v");
inline constexpr auto TextNotUtf8 =
    brumo::base::FixedText("netz.hole_text: Body ist kein gültiges UTF-8 (länge=%d bytes)");
// The quoted part is the shortened start of the body, not all of it.
inline constexpr auto TextStatus = brumo::base::FixedText("netz.hole_text: Status %d — %q");

}  // namespace brumo::stdlib::netz::msg
