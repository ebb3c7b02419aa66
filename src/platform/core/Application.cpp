/*
 * Keeps application-wide state in statics: the data folder, the quit flag, the frame-rate target
 * and the last address opened. OpenURL checks an address with IsOpenableUrl, records it, then
 * hands it to the installed opener or, without one, to the log. The reset callback goes through
 * SetPersistentDataPath, which clears the quit flag and the last address as well as setting the
 * folder.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <algorithm>
#include <cctype>

namespace platform
{

std::string Application::s_DataPath = ".";
bool Application::s_QuitRequested = false;
std::string Application::s_LastUrl;
std::function<void(const std::string&)> Application::s_UrlOpener;
int Application::targetFrameRate = -1;
bool Application::isHeadless = true;

namespace
{
StaticReset s_Reset([] {
    Application::SetPersistentDataPath(".");
    Application::targetFrameRate = -1;
    Application::SetUrlOpener(nullptr);
});

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The comparison below reads as many characters of text as prefix has, so a shorter text must
    // be turned away first.
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
} // namespace

const std::string& Application::persistentDataPath() { return s_DataPath; }

void Application::SetPersistentDataPath(std::string path)
{
    // Stops at one character so the root folder survives: "/saves//" becomes "/saves", while "//"
    // becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    s_DataPath = path.empty() ? "." : path;
    s_QuitRequested = false;
    s_LastUrl.clear();
}

void Application::Quit() { s_QuitRequested = true; }
bool Application::quitRequested() { return s_QuitRequested; }

bool Application::IsOpenableUrl(std::string_view url)
{
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/')
        return false;
    // No spaces or control characters: the address goes to the system as one argument, whole.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, so the bytes of UTF-8 text (0x80 and up) don't turn negative and count as
        // control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool Application::OpenURL(std::string_view url)
{
    if (!IsOpenableUrl(url))
    {
        Log::Warning("Refused to open the address \"" + std::string(url) + "\": only http and https are allowed");
        return false;
    }
    // Recorded before the opener runs, so lastOpenedUrl() already gives this address inside it.
    s_LastUrl = std::string(url);
    if (s_UrlOpener)
        s_UrlOpener(s_LastUrl);
    else
        Log::Info("Open URL " + s_LastUrl); // headless: there is no browser to hand it to
    return true;
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { s_UrlOpener = std::move(opener); }

const std::string& Application::lastOpenedUrl() { return s_LastUrl; }

} // namespace platform
