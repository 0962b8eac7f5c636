#pragma once
// The numbers of the Windows program's resources and controls, shared by the
// resource script and the code. Plain #defines so that windres reads them.

// Dialog templates.
#define IDD_ABOUT 100
#define IDD_MAIN 102
#define IDD_OPTIONS 130
#define IDD_BUG_REPORT 131

// The program icon, numbered as its pictures in the pack.
#define IDI_VELMORA 128

// Menus: the dialog's menu bar and the tray icon's pop-up.
#define IDR_MAIN_MENU 129
#define IDR_TRAY_MENU 137

// Main dialog controls.
#define IDC_AUTOPLAY 1003
#define IDC_SHOW_HINT 1004
#define IDC_PLAY_HINT 1005
#define IDC_COLLAPSE 1006
#define IDC_PANEL 1009
#define IDC_HIDDEN_LABEL 1010
#define IDC_TEST 1011

// Menu commands.
#define ID_PROGRAM_OPTIONS 32771
#define ID_REQUEST_FEATURE 32772
#define ID_ABOUT 32774
#define ID_WEBSITE 32775
#define ID_SUBMIT_BUG_REPORT 32777
#define ID_GAME_PAGE 32778
#define ID_INSTRUCTIONS 32781
#define ID_RESTORE 32789
#define ID_TRAY_OPTIONS 32791
#define ID_CHECK_FOR_UPDATES 32792
#define ID_LEARN_FROM_PLAY 32793
#define ID_APP_EXIT 57665

// About box controls.
#define IDC_WEBSITE_LINK 1062
#define IDC_CONTACT_LINK 1063
#define IDC_PROTECTION 1000
#define IDC_TRADEMARK 999
#define IDC_ABOUT_ICON 1064

// Options dialog controls.
#define IDC_SPEED_GROUP 1001
#define IDC_TEST_SOUND 1036
#define IDC_CHOOSE_SOUND 1037
#define IDC_SOUND_FILE 1040
#define IDC_PLAY_TIME 1041
#define IDC_ALWAYS_PLAY_AGAIN 1042
#define IDC_ALWAYS_ON_TOP 1043
#define IDC_ALWAYS_HINT 1044
#define IDC_SPEED 1045
#define IDC_PLAY_SOUND_ON_START 1047
#define IDC_DEFAULTS 1161
#define IDC_MINIMIZE_TO_TRAY 1263
// The pages and the second page's controls, made when the dialog opens; its
// switches take the numbers from IDC_MORE_FLAG_FIRST on, one per row.
#define IDC_OPTION_PAGES 1270
#define IDC_STOP_KEY 1271
#define IDC_UPDATE_SERVER 1272
#define IDC_CHECK_NOW 1273
#define IDC_PACK_FOLDER 1274
#define IDC_CHOOSE_PACK 1275
#define IDC_MORE_FLAG_FIRST 1280

// Bug report window controls.
#define IDC_REPORT_DESCRIPTION 1201
#define IDC_REPORT_TEXT 1202
#define IDC_REPORT_COPY 1203
#define IDC_REPORT_SAVE 1204
