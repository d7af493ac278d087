sag("Quelle bleibt")
