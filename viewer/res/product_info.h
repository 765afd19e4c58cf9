// The product's own texts and addresses, kept in one place: the About box,
// its links and the date notice use them.
#pragma once

inline constexpr char kProductVersionLine[] = "Orvella Version 1.0";
inline constexpr char kProductCopyright[] = "Copyright (C) 2001 Orvella";
inline constexpr char kProductWebPage[] = "https://www.orvella.example/";
inline constexpr char kProductSupportMail[] = "mailto:support@orvella.example";
