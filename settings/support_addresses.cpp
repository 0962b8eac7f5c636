/*
 * Fills one SupportAddresses from five keys of a single section, giving GetString a separate
 * default for each, so a missing key does not affect the other four addresses.
 */
#include "settings/support_addresses.h"

#include "settings/config.h"

SupportAddresses LoadSupportAddresses(const CConfig& config) {
    const std::string section = "VELMORA";
    SupportAddresses a;
    a.website = config.GetString(section, "Website:", kDefaultWebsite);
    a.supportPage = config.GetString(section, "SupportPage:", kDefaultSupportPage);
    a.supportEmail = config.GetString(section, "SupportEmail:", kDefaultSupportEmail);
    a.featureRequest = config.GetString(section, "FeatureRequest:", kDefaultFeatureRequest);
    a.gamePage = config.GetString(section, "GamePage:", kDefaultGamePage);
    return a;
}
