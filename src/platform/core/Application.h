#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform
{

// What the game may ask of the application around it: where to keep files, quitting, opening a
// web address and the frame-rate target.
class Application
{
public:
    // The folder for the save file; always without a trailing slash.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static void Quit();
    static bool quitRequested();

    static int targetFrameRate; // frames per second; 0 or less means as fast as possible
    static bool isHeadless;

    // Opens an http or https address in the user's browser; anything else is refused and logged.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // The backend's way of opening an address (SDL in the window build); headless records only.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::string& lastOpenedUrl();

private:
    static std::string s_DataPath;
    static bool s_QuitRequested;
    static std::string s_LastUrl;
    static std::function<void(const std::string&)> s_UrlOpener;
};

} // namespace platform
