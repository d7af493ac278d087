// Texts of the netz module that a user sees.
#pragma once

#include "internal/base/fixed_text.h"

#include <string_view>

namespace brumo::stdlib::netz::msg {

inline constexpr brumo::base::FixedText Doc =
    "HTTP-Client. Fünf Funktionen: hole/hole_text/sende/sende_json/pinge. Antwort als Wert-Typ "
    "mit Feldern status, inhalt, bytes, header, dauer_ms, url, erfolgreich. Optionen-Karte mit "
    "header, parameter, zeitlimit_ms, folge_redirects, ca_datei, tls_pruefen. "
    "TLS-Verifikation ist Default. Siehe docs/netz.md.";

inline constexpr brumo::base::FixedText Arity = "netz.%s: erwartet %d–%d Argumente, bekam %d";
inline constexpr brumo::base::FixedText NotText = "netz.%s: %s muss text sein, bekam %s";
inline constexpr brumo::base::FixedText MethodNotText = "netz.%s: methode muss text sein, bekam %s";
inline constexpr brumo::base::FixedText UnknownMethod = "netz.%s: unbekannte HTTP-Methode %q";
inline constexpr brumo::base::FixedText BodyType =
    "netz.%s: body muss text, Bytes oder nichts sein, bekam %s";
inline constexpr brumo::base::FixedText JsonFailed = "netz.sende_json: %w";

inline constexpr brumo::base::FixedText OptionsNotMap =
    "netz.%s: Optionen muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText UnknownOptionHint =
    "netz.%s: unbekannte Option %q (meintest du %q?)";
inline constexpr brumo::base::FixedText UnknownOption = "netz.%s: unbekannte Option %q";
inline constexpr brumo::base::FixedText HeaderNotMap = "netz.%s: header muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText ParamsNotMap =
    "netz.%s: parameter muss karte sein, bekam %s";
inline constexpr brumo::base::FixedText TimeoutNotGanz =
    "netz.%s: zeitlimit_ms muss ganz sein, bekam %s";
inline constexpr brumo::base::FixedText TimeoutNotPositive =
    "netz.%s: zeitlimit_ms muss > 0 sein, bekam %s";
inline constexpr brumo::base::FixedText FollowNotBool =
    "netz.%s: folge_redirects muss wahrheit sein, bekam %s";
inline constexpr brumo::base::FixedText CaNotText = "netz.%s: ca_datei muss text sein, bekam %s";
inline constexpr brumo::base::FixedText TlsNotBool =
    "netz.%s: tls_pruefen muss wahrheit sein, bekam %s";

inline constexpr brumo::base::FixedText UrlEmpty = "netz.%s: ungültige URL: leer";
inline constexpr brumo::base::FixedText UrlInvalid = "netz.%s: ungültige URL: %v";
inline constexpr brumo::base::FixedText UrlScheme =
    "netz.%s: ungültige URL: Schema muss http:// oder https:// sein, bekam %q";
inline constexpr brumo::base::FixedText UrlNoHost = "netz.%s: ungültige URL: Host fehlt in %q";
inline constexpr brumo::base::FixedText ParamNotText =
    "netz.%s: parameter[%q] muss text sein, bekam %s";
inline constexpr brumo::base::FixedText CaUnreadable =
    "netz.%s: ca_datei konnte nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText CaNoPem =
    "netz.%s: ca_datei %q enthält keine gültigen PEM-Zertifikate";
inline constexpr brumo::base::FixedText TlsWarning =
    "netz: TLS-Verifikation deaktiviert für %s — nur in Tests verwenden!\n";
inline constexpr brumo::base::FixedText BuildFailed =
    "netz.%s: Anfrage konnte nicht gebaut werden: %v";
inline constexpr brumo::base::FixedText HeaderNotText =
    "netz.%s: header[%q] muss text sein, bekam %s";
inline constexpr brumo::base::FixedText BodyUnreadable =
    "netz.%s: Antwort-Body konnte nicht gelesen werden: %v";
inline constexpr brumo::base::FixedText Timeout = "netz.%s: Zeitlimit (%dms) überschritten für %s";
inline constexpr brumo::base::FixedText Redirects = "netz.%s: %s";
inline constexpr brumo::base::FixedText TlsError = "netz.%s: TLS-Fehler: %v";
inline constexpr brumo::base::FixedText ConnectFailed = "netz.%s: Verbindung fehlgeschlagen: %v";
inline constexpr brumo::base::FixedText TextNotUtf8 =
    "netz.hole_text: Body ist kein gültiges UTF-8 (länge=%d bytes)";
inline constexpr brumo::base::FixedText TextStatus = "netz.hole_text: Status %d — %q";

}  // namespace brumo::stdlib::netz::msg
