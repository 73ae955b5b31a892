#include "Torvel/SettingsUI/LinuxWording.h"

#include <array>

namespace torvel::LinuxWording {

namespace {

struct Language {
    std::string_view code;
    std::array<Entry, 5> entries;
};

// One row per language: what the usage statistics hold, the agents the computer lacks, the remote
// hosts list, the hot-key recorder's hint and the tab click's modifier.
constexpr std::array<Language, 9> languages{{
    {"en",
     {{{"about_share_usage_stats_desc", "Sent at launch and once a day: a random identifier, the app version, the operating system version, your language and your region."},
       {"agents_not_on_this_mac", "Not on this computer (%@)"},
       {"remote_macs", "Remote hosts"},
       {"shortcut_recording_hint", "Needs Ctrl, Alt or Super. Esc cancels."},
       {"tab_click_combines_desc", "Ctrl-click shows only one tab."}}}},
    {"zh",
     {{{"about_share_usage_stats_desc", "在启动时和每天一次发送：一个随机标识符、应用版本、操作系统版本、你的语言和地区。"},
       {"agents_not_on_this_mac", "不在这台电脑上（%@）"},
       {"remote_macs", "远程主机"},
       {"shortcut_recording_hint", "需要 Ctrl、Alt 或 Super。按 Esc 取消。"},
       {"tab_click_combines_desc", "Ctrl-点按只显示一个标签页。"}}}},
    {"zh-Hant",
     {{{"about_share_usage_stats_desc", "在啟動時和每天一次傳送：一個隨機識別碼、App 版本、作業系統版本、你的語言和地區。"},
       {"agents_not_on_this_mac", "不在這台電腦上（%@）"},
       {"remote_macs", "遠端主機"},
       {"shortcut_recording_hint", "需要 Ctrl、Alt 或 Super。按 Esc 取消。"},
       {"tab_click_combines_desc", "Ctrl-按一下只會顯示一個分頁。"}}}},
    {"de",
     {{{"about_share_usage_stats_desc", "Beim Start und einmal täglich gesendet: eine zufällige Kennung, die App-Version, die Version des Betriebssystems, deine Sprache und deine Region."},
       {"agents_not_on_this_mac", "Nicht auf diesem Computer (%@)"},
       {"remote_macs", "Entfernte Rechner"},
       {"shortcut_recording_hint", "Braucht Strg, Alt oder Super. Esc bricht ab."},
       {"tab_click_combines_desc", "Strg-Klick zeigt nur einen Tab."}}}},
    {"ja",
     {{{"about_share_usage_stats_desc", "起動時と1日1回送信されます：ランダムな識別子、アプリのバージョン、オペレーティングシステムのバージョン、言語と地域。"},
       {"agents_not_on_this_mac", "このコンピュータにはありません（%@）"},
       {"remote_macs", "リモートホスト"},
       {"shortcut_recording_hint", "Ctrl、Alt、Superのいずれかが必要です。Escでキャンセル。"},
       {"tab_click_combines_desc", "Ctrl-クリックで1つのタブだけを表示します。"}}}},
    {"ko",
     {{{"about_share_usage_stats_desc", "실행할 때와 하루에 한 번 전송됩니다: 임의의 식별자, 앱 버전, 운영 체제 버전, 언어와 지역."},
       {"agents_not_on_this_mac", "이 컴퓨터에 없음 (%@)"},
       {"remote_macs", "원격 호스트"},
       {"shortcut_recording_hint", "Ctrl, Alt 또는 Super가 필요합니다. Esc를 누르면 취소됩니다."},
       {"tab_click_combines_desc", "Ctrl-클릭하면 탭 하나만 표시됩니다."}}}},
    {"tr",
     {{{"about_share_usage_stats_desc", "Açılışta ve günde bir kez gönderilir: rastgele bir kimlik, uygulama sürümü, işletim sistemi sürümü, diliniz ve bölgeniz."},
       {"agents_not_on_this_mac", "Bu bilgisayarda yok (%@)"},
       {"remote_macs", "Uzak ana makineler"},
       {"shortcut_recording_hint", "Ctrl, Alt veya Super gerekir. Esc iptal eder."},
       {"tab_click_combines_desc", "Ctrl-tıklama yalnızca bir sekmeyi gösterir."}}}},
    {"es",
     {{{"about_share_usage_stats_desc", "Se envía al abrir la app y una vez al día: un identificador aleatorio, la versión de la app, la versión del sistema operativo, tu idioma y tu región."},
       {"agents_not_on_this_mac", "No están en este ordenador (%@)"},
       {"remote_macs", "Equipos remotos"},
       {"shortcut_recording_hint", "Necesita Ctrl, Alt o Super. Esc cancela."},
       {"tab_click_combines_desc", "Ctrl-clic muestra solo una pestaña."}}}},
    {"fr",
     {{{"about_share_usage_stats_desc", "Envoyé au lancement et une fois par jour : un identifiant aléatoire, la version de l'app, la version du système d'exploitation, votre langue et votre région."},
       {"agents_not_on_this_mac", "Absents de cet ordinateur (%@)"},
       {"remote_macs", "Hôtes distants"},
       {"shortcut_recording_hint", "Requiert Ctrl, Alt ou Super. Échap annule."},
       {"tab_click_combines_desc", "Ctrl-clic n'affiche qu'un seul onglet."}}}},
}};

} // namespace

std::span<const Entry> entries(std::string_view language) {
    for (const Language& entry : languages)
        if (entry.code == language) return entry.entries;
    return {};
}

} // namespace torvel::LinuxWording
