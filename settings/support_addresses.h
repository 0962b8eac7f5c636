#pragma once
// The maker's addresses that the menus and the About box open, read from the
// "VELMORA" section of the settings file each time they are needed, so an
// edit of the file counts without a restart.

#include <string>

class CConfig;

// Placeholders until the settings name real pages.
inline constexpr const char* kDefaultWebsite = "https://velmora.example/";
inline constexpr const char* kDefaultSupportPage = "https://velmora.example/support";
inline constexpr const char* kDefaultSupportEmail = "support@velmora.example";
inline constexpr const char* kDefaultFeatureRequest = "https://velmora.example/requests";
inline constexpr const char* kDefaultGamePage = "https://www.pogo.com/";

struct SupportAddresses {
    std::string website;        // "Website:": the Website item and the About box's link
    std::string supportPage;    // "SupportPage:": the About box's contact link
    std::string supportEmail;   // "SupportEmail:": shown on the contact link
    std::string featureRequest; // "FeatureRequest:": "Request a feature"
    std::string gamePage;       // "GamePage:": the game's page ("Rooms" menu)
};

// Each key's text, or its default when the file, the section or the key is
// missing. Nothing is checked here: whoever opens an address checks it.
SupportAddresses LoadSupportAddresses(const CConfig& config);
