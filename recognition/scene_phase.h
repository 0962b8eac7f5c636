#pragma once
// The hidden-object scene's part of the screen scan: the centre panel, the
// tint of the item bar, the scene's own buttons, its id and its item list.

#include <string>

class GameScreen;

// The panel colour of the scene variant covers enough of the centre.
bool CentrePanelVisible(GameScreen& game, int variant);
// The item bar shows the tint that marks found items in this variant.
bool ItemBarTinted(GameScreen& game, int variant);

// Probes and reads a hidden-object scene into signature. False when the
// scene cannot be identified: the scan then answers BlankSignature.
bool ScanHiddenObjectScene(GameScreen& game, std::string& signature);
