#pragma once
// What the QR code of the 星見市 form holds: the form's name and its
// management number. The build makes the code's image from this text, and
// the tests read the code back from a printed page and compare with it.

inline constexpr const char kHoshimiQrText[] =
    "星見市認定調査票（概況調査/特記事項） 様式管理番号調2018-1";
