// Texts of the netz module that a user sees.
#pragma once

#include <string_view>

namespace brumo::stdlib::netz::msg {

inline constexpr std::string_view Doc =
    "HTTP-Client. Fünf Funktionen: hole/hole_text/sende/sende_json/pinge. Antwort als Wert-Typ "
    "mit Feldern status, inhalt, bytes, header, dauer_ms, url, erfolgreich. Optionen-Karte mit "
    "header, parameter, zeitlimit_ms, folge_redirects, ca_datei, tls_pruefen. "
    "TLS-Verifikation ist Default. Siehe docs/netz.md.";

inline constexpr std::string_view Arity = "netz.%s: erwartet %d–%d Argumente, bekam %d";
inline constexpr std::string_view NotText = "netz.%s: %s muss text sein, bekam %s";
inline constexpr std::string_view MethodNotText = "netz.%s: methode muss text sein, bekam %s";
inline constexpr std::string_view UnknownMethod = "netz.%s: unbekannte HTTP-Methode %q";
inline constexpr std::string_view BodyType =
    "netz.%s: body muss text, Bytes oder nichts sein, bekam %s";
inline constexpr std::string_view JsonFailed = "netz.sende_json: %w";

inline constexpr std::string_view OptionsNotMap = "netz.%s: Optionen muss karte sein, bekam %s";
inline constexpr std::string_view UnknownOptionHint =
    "netz.%s: unbekannte Option %q (meintest du %q?)";
inline constexpr std::string_view UnknownOption = "netz.%s: unbekannte Option %q";
inline constexpr std::string_view HeaderNotMap = "netz.%s: header muss karte sein, bekam %s";
inline constexpr std::string_view ParamsNotMap = "netz.%s: parameter muss karte sein, bekam %s";
inline constexpr std::string_view TimeoutNotGanz = "netz.%s: zeitlimit_ms muss ganz sein, bekam %s";
inline constexpr std::string_view TimeoutNotPositive =
    "netz.%s: zeitlimit_ms muss > 0 sein, bekam %s";
inline constexpr std::string_view FollowNotBool =
    "netz.%s: folge_redirects muss wahrheit sein, bekam %s";
inline constexpr std::string_view CaNotText = "netz.%s: ca_datei muss text sein, bekam %s";
inline constexpr std::string_view TlsNotBool = "netz.%s: tls_pruefen muss wahrheit sein, bekam %s";

inline constexpr std::string_view UrlEmpty = "netz.%s: ungültige URL: leer";
inline constexpr std::string_view UrlInvalid = "netz.%s: ungültige URL: %v";
inline constexpr std::string_view UrlScheme =
    "netz.%s: ungültige URL: Schema muss http:// oder https:// sein, bekam %q";
inline constexpr std::string_view UrlNoHost = "netz.%s: ungültige URL: Host fehlt in %q";
inline constexpr std::string_view ParamNotText = "netz.%s: parameter[%q] muss text sein, bekam %s";
inline constexpr std::string_view CaUnreadable =
    "netz.%s: ca_datei konnte nicht gelesen werden: %v";
inline constexpr std::string_view CaNoPem =
    "netz.%s: ca_datei %q enthält keine gültigen PEM-Zertifikate";
inline constexpr std::string_view TlsWarning =
    "netz: TLS-Verifikation deaktiviert für %s — nur in Tests verwenden!\n";
inline constexpr std::string_view BuildFailed = "netz.%s: Anfrage konnte nicht gebaut werden: %v";
inline constexpr std::string_view HeaderNotText = "netz.%s: header[%q] muss text sein, bekam %s";
inline constexpr std::string_view BodyUnreadable =
    "netz.%s: Antwort-Body konnte nicht gelesen werden: %v";
inline constexpr std::string_view Timeout = "netz.%s: Zeitlimit (%dms) überschritten für %s";
inline constexpr std::string_view Redirects = "netz.%s: %s";
inline constexpr std::string_view TlsError = "netz.%s: TLS-Fehler: %v";
inline constexpr std::string_view ConnectFailed = "netz.%s: Verbindung fehlgeschlagen: %v";
inline constexpr std::string_view TextNotUtf8 =
    "netz.hole_text: Body ist kein gültiges UTF-8 (länge=%d bytes)";
inline constexpr std::string_view TextStatus = "netz.hole_text: Status %d — %q";

}  // namespace brumo::stdlib::netz::msg
