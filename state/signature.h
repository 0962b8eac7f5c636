#pragma once
// The ScreenSignature: one character per probe position, 'X' found and '.'
// not found, and the positions the scan writes.

#include <string>

constexpr int kSignatureLength = 39;
inline const std::string BlankSignature(kSignatureLength, '.');

constexpr char kFound = 'X';
constexpr char kAbsent = '.';

// Signature positions, which are also the indices of their ProbeRects.
constexpr int kPosMarker = 12;         // ProbeMarker (searches rectangle 13)
constexpr int kPosMarkerRect = 13;     // the rectangle ProbeMarker searches
constexpr int kPosTile = 14;           // ProbeTile
constexpr int kPosConfirmButton = 15;  // ProbeConfirmButton: OK, Main or Yes
constexpr int kPosMainButton = 17;     // ProbeMainButton
constexpr int kPosOkButton = 19;       // ProbeOkButton
constexpr int kPosBlueStrip = 22;      // ProbeBlueStrip
constexpr int kPosFrameEdgeRect = 23;  // where ProbeFrameEdgeFrom23 looks first
constexpr int kPosDialogOk = 24;       // ProbeDialogOk
constexpr int kPosContinueButton = 25; // ProbeContinueButton
constexpr int kPosFrameEdge = 27;      // ProbeFrameEdgeFrom23: the end-of-round stripes
constexpr int kPosMiniGameMark = 28;   // ProbeMiniGameMark
constexpr int kPosMenuButton = 29;     // ProbeMenuButton
constexpr int kPosLetterO = 35;        // ProbeLetterO
