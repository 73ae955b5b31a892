/*
 * Builds the panel's QFonts from text roles or from a size and weight. Each request first asks
 * whether the needed family loaded, which registers the bundled files once per process, then picks
 * a face by style name or falls back to a system font. Every path ends in setPanelSize, so bundled
 * and fallback fonts are sized alike. The first request needs a running QGuiApplication, because
 * the font database and the screen depend on it.
 */
#include "Torvel/Card/TorvelFontBook.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <mutex>

namespace torvel::TorvelFontBook {

namespace {

struct Face {
    QFont::Weight weight = QFont::Normal;
    QString style;
    bool italic = false;
};

// Maps the names faceName returns to the style name, weight and slant of a face. The two lists
// must change together, since an unlisted name silently becomes Regular.
Face faceFor(const std::string& name) {
    if (name == "Geist-Light") return {QFont::Light, QStringLiteral("Light"), false};
    if (name == "Geist-LightItalic") return {QFont::Light, QStringLiteral("Light Italic"), true};
    if (name == "Geist-Medium") return {QFont::Medium, QStringLiteral("Medium"), false};
    if (name == "Geist-SemiBold") return {QFont::DemiBold, QStringLiteral("SemiBold"), false};
    if (name == "Geist-Bold") return {QFont::Bold, QStringLiteral("Bold"), false};
    return {QFont::Normal, QStringLiteral("Regular"), false};
}

QFont::Weight systemWeight(std::string_view weightName) {
    if (weightName == "semibold") return QFont::DemiBold;
    if (weightName == "medium") return QFont::Medium;
    if (weightName == "bold") return QFont::Bold;
    if (weightName == "light") return QFont::Light;
    return QFont::Normal;
}

// Folds Qt weights into the five names faceName knows: Black becomes "bold" and Thin becomes
// "light".
std::string_view weightNameFor(QFont::Weight weight) {
    if (weight >= QFont::Bold) return "bold";
    if (weight == QFont::DemiBold) return "semibold";
    if (weight == QFont::Medium) return "medium";
    if (weight <= QFont::Light) return "light";
    return "regular";
}

// Whole sizes as pixels; fractional ones (13.5) as points at the screen's logical resolution.
void setPanelSize(QFont& font, double size) {
    // setPixelSize takes an int and would cut 13.5 to 13, so only whole sizes go this way.
    if (std::floor(size) == size && size > 0) {
        font.setPixelSize(static_cast<int>(size));
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, or one reporting no resolution, 96 dpi is assumed; 13.5 then becomes 13.5 ×
    // 72 / 96 = 10.125 points.
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(size * 72.0 / dpi);
}

QFont familyFace(const std::string& name, double size) {
    const Face face = faceFor(name);
    QFont font(QString::fromLatin1(family));
    // The style name selects the exact face; weight and slant are set as well so that the font's
    // own properties agree with it.
    font.setStyleName(face.style);
    font.setWeight(face.weight);
    font.setItalic(face.italic);
    setPanelSize(font, size);
    return font;
}

// The monospaced faces shipped: regular, medium, semibold and bold.
QString monospacedStyle(QFont::Weight weight) {
    if (weight >= QFont::Bold) return QStringLiteral("Bold");
    if (weight == QFont::DemiBold) return QStringLiteral("SemiBold");
    if (weight == QFont::Medium) return QStringLiteral("Medium");
    return QStringLiteral("Regular");
}

// Uses the same thresholds as monospacedStyle, so style name and weight describe one face; Light
// becomes Normal here and Regular there.
QFont::Weight monospacedWeight(QFont::Weight weight) {
    if (weight >= QFont::Bold) return QFont::Bold;
    if (weight == QFont::DemiBold || weight == QFont::Medium) return weight;
    return QFont::Normal;
}

QFont systemFont(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setWeight(weight);
    setPanelSize(font, size);
    return font;
}

} // namespace

bool available() {
    static std::once_flag once;
    static bool usable = false;
    // Runs once even when several threads ask together, and the answer then holds for the rest of
    // the process.
    std::call_once(once, [] {
        const QDir folder(QString::fromLatin1(resourceFolder), QStringLiteral("*.ttf"), QDir::Name, QDir::Files);
        for (const QString& file : folder.entryList()) QFontDatabase::addApplicationFont(folder.filePath(file));
        // Results of the single registrations are not checked; this probe decides, so one missing
        // Medium face sends all non-monospaced text to the system font.
        usable = QFontDatabase::styles(QString::fromLatin1(family)).contains(QStringLiteral("Medium"));
    });
    return usable;
}

namespace {

bool monospacedAvailable() {
    static const bool usable = [] {
        // Called for its side effect of registering the files. Its result is ignored because the
        // monospaced family can load even when the main one does not.
        available();
        const QString name = QString::fromLatin1(monospacedFamily);
        // The fixed-pitch test keeps a proportional font of the same name from being used where
        // columns must line up.
        return QFontDatabase::families().contains(name) && QFontDatabase::isFixedPitch(name);
    }();
    return usable;
}

} // namespace

std::string faceName(std::string_view weightName, bool italic) {
    // Italic counts for "light" alone; other weights return their upright face, and an unknown
    // name returns Regular.
    if (weightName == "light") return italic ? "Geist-LightItalic" : "Geist-Light";
    if (weightName == "medium") return "Geist-Medium";
    if (weightName == "semibold") return "Geist-SemiBold";
    if (weightName == "bold") return "Geist-Bold";
    return "Geist-Regular";
}

QFont font(ThemeFontRole role) {
    const double size = ThemeFontRoles::size(role);
    if (ThemeFontRoles::isMonospaced(role)) return monospacedFont(size, systemWeight(ThemeFontRoles::weightName(role)));
    const std::string_view weightName = ThemeFontRoles::weightName(role);
    if (available()) return familyFace(faceName(weightName, ThemeFontRoles::isItalic(role)), size);
    QFont fallback = systemFont(size, systemWeight(weightName));
    // The system font takes the role's slant at any weight, whereas the bundled family has an
    // italic only for light.
    fallback.setItalic(ThemeFontRoles::isItalic(role));
    return fallback;
}

QFont font(double size, QFont::Weight weight) {
    if (available()) return familyFace(faceName(weightNameFor(weight), false), size);
    return systemFont(size, weight);
}

QFont monospacedFont(double size, QFont::Weight weight) {
    if (!monospacedAvailable()) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setStyleHint(QFont::Monospace);
        // The requested weight is kept as is here; folding to the shipped faces applies only to
        // the bundled family below.
        mono.setWeight(weight);
        setPanelSize(mono, size);
        return mono;
    }
    QFont mono(QString::fromLatin1(monospacedFamily));
    mono.setStyleHint(QFont::Monospace);
    mono.setStyleName(monospacedStyle(weight));
    mono.setWeight(monospacedWeight(weight));
    setPanelSize(mono, size);
    return mono;
}

QFont::Weight weightNamed(const QString& name) {
    if (name == QLatin1String("light")) return QFont::Light;
    if (name == QLatin1String("medium")) return QFont::Medium;
    if (name == QLatin1String("semibold")) return QFont::DemiBold;
    if (name == QLatin1String("bold")) return QFont::Bold;
    return QFont::Normal;
}

std::optional<ThemeFontRole> roleNamed(const QString& name) {
    // Matching is exact and case-sensitive, so a new role stays unknown to callers by name until
    // it gets a row here.
    static const std::pair<const char*, ThemeFontRole> names[] = {
        {"groupHeader", ThemeFontRole::groupHeader}, {"cardTitle", ThemeFontRole::cardTitle},
        {"askHeadline", ThemeFontRole::askHeadline}, {"body", ThemeFontRole::body},
        {"chip", ThemeFontRole::chip},               {"caption", ThemeFontRole::caption},
        {"monoCaption", ThemeFontRole::monoCaption}, {"placeholder", ThemeFontRole::placeholder},
        {"instrument", ThemeFontRole::instrument},   {"plateHeader", ThemeFontRole::plateHeader},
    };
    for (const auto& [roleName, role] : names) {
        if (name == QLatin1String(roleName)) return role;
    }
    return std::nullopt;
}

} // namespace torvel::TorvelFontBook
