/*
 * Supplies settings and jump-failure texts worded for a Linux desktop, in nine languages. The
 * wording sits in two compile-time tables, with thirteen and six lines per language, and the first
 * call of `entries` joins them into one list of nineteen per language code. Later calls are a map
 * lookup that returns a reference to the stored list, so nothing is built or copied again. A code
 * without a row gets a shared empty list, with no fall-back to English in here. The joined lists
 * do not change once built, so a caller may keep the reference while the program runs.
 */
#include "Torvel/SettingsUI/LinuxWording.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace torvel::LinuxWording {

namespace {

// One language's row in the larger table. A new language needs a row here and one in the jump
// table, and the row count of both tables has to go from 9 to 10. A row beyond the declared count
// does not compile, whereas a missing one does and leaves a blank row at the end. `std::array`
// wraps a built-in array, which is why each row has one more pair of braces around its entries
// than the nesting seems to need.
struct Language {
    // The code a caller has to pass, character for character. Simplified and Traditional Chinese
    // are two separate rows, `zh` and `zh-Hant`, and neither stands in for the other. The code
    // also decides which jump row is joined to this one, so both tables must spell it alike.
    std::string_view code;
    // Every row lists the same thirteen keys in the same order, which makes the rows easy to
    // compare. A new key means raising 13 to 14 and adding a line to all nine rows; a row left at
    // thirteen would still compile and end in a blank entry. Keys are lookup names and need not
    // match the wording: `remote_macs` reads "Remote hosts" in English. Only
    // `agents_not_on_this_mac` has a placeholder, `%@`, and each translation has to keep it. Key
    // names follow the language's keyboard where it differs, such as Strg in German and Échap in
    // French.
    std::array<Entry, 13> entries;
};

// One row per language: what the usage statistics hold, the agents the computer lacks, the remote
// hosts list, the hot-key recorder's hint, the tab click's modifier, then the settings pages' lines
// about Focus, haptic feedback, the notch, the tray, the Claude app and what other apps may see.
constexpr std::array<Language, 9> languages{{
    {"en",
     {{{"about_share_usage_stats_desc", "Sent at launch and once a day: a random identifier, the app version, the operating system version, your language and your region."},
       {"agents_not_on_this_mac", "Not on this computer (%@)"},
       {"remote_macs", "Remote hosts"},
       {"shortcut_recording_hint", "Needs Ctrl, Alt or Super. Esc cancels."},
       {"tab_click_combines_desc", "Ctrl-click shows only one tab."},
       {"quiet_while_focus_needs_access", "This computer has no Focus to read, so sound stays on."},
       {"haptic_on_hover_desc", "Only on computers with haptic feedback."},
       {"collapsed_width_scale_desc", "Never narrower than the notch, on screens that have one."},
       {"pill_density_detailed_desc", "Adds the tool in use — and the session name on screens with no notch."},
       {"claude_app_master_note", "Chats and Cowork tasks show while the Claude app is open; cloud tasks come from its list on this computer."},
       {"hide_when_no_session_desc", "It also puts a Skerrow icon in the system tray."},
       {"intents_names_toggle", "Share session names and folders with other apps"},
       {"intents_names_toggle_desc", "When off, other apps see only the agent, its state and since when."}}}},
    {"zh",
     {{{"about_share_usage_stats_desc", "在启动时和每天一次发送：一个随机标识符、应用版本、操作系统版本、你的语言和地区。"},
       {"agents_not_on_this_mac", "不在这台电脑上（%@）"},
       {"remote_macs", "远程主机"},
       {"shortcut_recording_hint", "需要 Ctrl、Alt 或 Super。按 Esc 取消。"},
       {"tab_click_combines_desc", "Ctrl-点按只显示一个标签页。"},
       {"quiet_while_focus_needs_access", "这台电脑没有可读取的专注模式，声音保持开启。"},
       {"haptic_on_hover_desc", "仅限具备触觉反馈的电脑。"},
       {"collapsed_width_scale_desc", "在有刘海的屏幕上，绝不窄于刘海。"},
       {"pill_density_detailed_desc", "加入正在使用的工具——在没有刘海的屏幕上还会显示会话名称。"},
       {"claude_app_master_note", "Claude 应用打开时显示聊天和 Cowork 任务；云端任务来自它在这台电脑上的列表。"},
       {"hide_when_no_session_desc", "同时会在系统托盘中放置 Skerrow 图标。"},
       {"intents_names_toggle", "与其他应用共享会话名称和文件夹"},
       {"intents_names_toggle_desc", "关闭时，其他应用只能看到代理、其状态和开始时间。"}}}},
    {"zh-Hant",
     {{{"about_share_usage_stats_desc", "在啟動時和每天一次傳送：一個隨機識別碼、App 版本、作業系統版本、你的語言和地區。"},
       {"agents_not_on_this_mac", "不在這台電腦上（%@）"},
       {"remote_macs", "遠端主機"},
       {"shortcut_recording_hint", "需要 Ctrl、Alt 或 Super。按 Esc 取消。"},
       {"tab_click_combines_desc", "Ctrl-按一下只會顯示一個分頁。"},
       {"quiet_while_focus_needs_access", "這台電腦沒有可讀取的專注模式，聲音保持開啟。"},
       {"haptic_on_hover_desc", "僅限具備觸覺回饋的電腦。"},
       {"collapsed_width_scale_desc", "在有瀏海的螢幕上，絕不窄於瀏海。"},
       {"pill_density_detailed_desc", "加入正在使用的工具——在沒有瀏海的螢幕上還會顯示工作階段名稱。"},
       {"claude_app_master_note", "Claude App 開啟時顯示聊天和 Cowork 任務；雲端任務來自它在這台電腦上的列表。"},
       {"hide_when_no_session_desc", "同時會在系統匣中放置 Skerrow 圖示。"},
       {"intents_names_toggle", "與其他 App 共享工作階段名稱和資料夾"},
       {"intents_names_toggle_desc", "關閉時，其他 App 只能看到代理、其狀態和開始時間。"}}}},
    {"de",
     {{{"about_share_usage_stats_desc", "Beim Start und einmal täglich gesendet: eine zufällige Kennung, die App-Version, die Version des Betriebssystems, deine Sprache und deine Region."},
       {"agents_not_on_this_mac", "Nicht auf diesem Computer (%@)"},
       {"remote_macs", "Entfernte Rechner"},
       {"shortcut_recording_hint", "Braucht Strg, Alt oder Super. Esc bricht ab."},
       {"tab_click_combines_desc", "Strg-Klick zeigt nur einen Tab."},
       {"quiet_while_focus_needs_access", "Dieser Computer bietet keinen Fokus zum Lesen, der Ton bleibt an."},
       {"haptic_on_hover_desc", "Nur auf Computern mit haptischem Feedback."},
       {"collapsed_width_scale_desc", "Auf Bildschirmen mit Notch nie schmaler als die Notch."},
       {"pill_density_detailed_desc", "Zeigt das Werkzeug in Gebrauch – und auf Bildschirmen ohne Notch den Sitzungsnamen."},
       {"claude_app_master_note", "Chats und Cowork-Aufgaben erscheinen, solange die Claude-App offen ist; Cloud-Aufgaben kommen aus ihrer Liste auf diesem Computer."},
       {"hide_when_no_session_desc", "Außerdem erscheint ein Skerrow-Symbol im Infobereich."},
       {"intents_names_toggle", "Sitzungsnamen und Ordner mit anderen Apps teilen"},
       {"intents_names_toggle_desc", "Wenn aus, sehen andere Apps nur den Agenten, seinen Zustand und seit wann."}}}},
    {"ja",
     {{{"about_share_usage_stats_desc", "起動時と1日1回送信されます：ランダムな識別子、アプリのバージョン、オペレーティングシステムのバージョン、言語と地域。"},
       {"agents_not_on_this_mac", "このコンピュータにはありません（%@）"},
       {"remote_macs", "リモートホスト"},
       {"shortcut_recording_hint", "Ctrl、Alt、Superのいずれかが必要です。Escでキャンセル。"},
       {"tab_click_combines_desc", "Ctrl-クリックで1つのタブだけを表示します。"},
       {"quiet_while_focus_needs_access", "このコンピュータには読み取れる集中モードがないため、サウンドはオンのままです。"},
       {"haptic_on_hover_desc", "触覚フィードバックのあるコンピュータのみ。"},
       {"collapsed_width_scale_desc", "ノッチのある画面では、ノッチより狭くなりません。"},
       {"pill_density_detailed_desc", "使用中のツールを追加します — ノッチのない画面ではセッション名も。"},
       {"claude_app_master_note", "チャットとCoworkタスクはClaudeアプリが開いている間に表示されます。クラウドタスクはこのコンピュータ上のリストから取得されます。"},
       {"hide_when_no_session_desc", "システムトレイにSkerrowアイコンも表示します。"},
       {"intents_names_toggle", "セッション名とフォルダをほかのアプリと共有"},
       {"intents_names_toggle_desc", "オフのとき、ほかのアプリにはエージェント、その状態、開始時刻だけが見えます。"}}}},
    {"ko",
     {{{"about_share_usage_stats_desc", "실행할 때와 하루에 한 번 전송됩니다: 임의의 식별자, 앱 버전, 운영 체제 버전, 언어와 지역."},
       {"agents_not_on_this_mac", "이 컴퓨터에 없음 (%@)"},
       {"remote_macs", "원격 호스트"},
       {"shortcut_recording_hint", "Ctrl, Alt 또는 Super가 필요합니다. Esc를 누르면 취소됩니다."},
       {"tab_click_combines_desc", "Ctrl-클릭하면 탭 하나만 표시됩니다."},
       {"quiet_while_focus_needs_access", "이 컴퓨터에는 읽을 집중 모드가 없어 사운드가 계속 켜져 있습니다."},
       {"haptic_on_hover_desc", "햅틱 피드백이 있는 컴퓨터에서만."},
       {"collapsed_width_scale_desc", "노치가 있는 화면에서는 노치보다 좁아지지 않습니다."},
       {"pill_density_detailed_desc", "사용 중인 도구를 추가합니다 — 노치가 없는 화면에서는 세션 이름도."},
       {"claude_app_master_note", "채팅과 Cowork 작업은 Claude 앱이 열려 있는 동안 표시됩니다. 클라우드 작업은 이 컴퓨터의 목록에서 가져옵니다."},
       {"hide_when_no_session_desc", "시스템 트레이에 Skerrow 아이콘도 표시합니다."},
       {"intents_names_toggle", "세션 이름과 폴더를 다른 앱과 공유"},
       {"intents_names_toggle_desc", "끄면 다른 앱은 에이전트, 상태, 시작 시점만 봅니다."}}}},
    {"tr",
     {{{"about_share_usage_stats_desc", "Açılışta ve günde bir kez gönderilir: rastgele bir kimlik, uygulama sürümü, işletim sistemi sürümü, diliniz ve bölgeniz."},
       {"agents_not_on_this_mac", "Bu bilgisayarda yok (%@)"},
       {"remote_macs", "Uzak ana makineler"},
       {"shortcut_recording_hint", "Ctrl, Alt veya Super gerekir. Esc iptal eder."},
       {"tab_click_combines_desc", "Ctrl-tıklama yalnızca bir sekmeyi gösterir."},
       {"quiet_while_focus_needs_access", "Bu bilgisayarda okunacak bir Odak yok; ses açık kalır."},
       {"haptic_on_hover_desc", "Yalnızca dokunsal geri bildirimi olan bilgisayarlarda."},
       {"collapsed_width_scale_desc", "Çentiği olan ekranlarda asla çentikten dar olmaz."},
       {"pill_density_detailed_desc", "Kullanılan aracı ekler — çentiği olmayan ekranlarda oturum adını da."},
       {"claude_app_master_note", "Sohbetler ve Cowork görevleri Claude uygulaması açıkken görünür; bulut görevleri bu bilgisayardaki listesinden gelir."},
       {"hide_when_no_session_desc", "Ayrıca sistem tepsisine bir Skerrow simgesi koyar."},
       {"intents_names_toggle", "Oturum adlarını ve klasörleri diğer uygulamalarla paylaş"},
       {"intents_names_toggle_desc", "Kapalıyken diğer uygulamalar yalnızca ajanı, durumunu ve ne zamandan beri çalıştığını görür."}}}},
    {"es",
     {{{"about_share_usage_stats_desc", "Se envía al abrir la app y una vez al día: un identificador aleatorio, la versión de la app, la versión del sistema operativo, tu idioma y tu región."},
       {"agents_not_on_this_mac", "No están en este ordenador (%@)"},
       {"remote_macs", "Equipos remotos"},
       {"shortcut_recording_hint", "Necesita Ctrl, Alt o Super. Esc cancela."},
       {"tab_click_combines_desc", "Ctrl-clic muestra solo una pestaña."},
       {"quiet_while_focus_needs_access", "Este ordenador no tiene modo Concentración que leer; el sonido sigue activo."},
       {"haptic_on_hover_desc", "Solo en ordenadores con respuesta háptica."},
       {"collapsed_width_scale_desc", "Nunca más estrecha que la muesca, en las pantallas que la tienen."},
       {"pill_density_detailed_desc", "Añade la herramienta en uso — y el nombre de la sesión en pantallas sin muesca."},
       {"claude_app_master_note", "Los chats y las tareas de Cowork aparecen mientras la app Claude está abierta; las tareas en la nube vienen de su lista en este ordenador."},
       {"hide_when_no_session_desc", "También pone un icono de Skerrow en la bandeja del sistema."},
       {"intents_names_toggle", "Compartir nombres y carpetas de sesiones con otras apps"},
       {"intents_names_toggle_desc", "Si está desactivado, otras apps solo ven el agente, su estado y desde cuándo."}}}},
    {"fr",
     {{{"about_share_usage_stats_desc", "Envoyé au lancement et une fois par jour : un identifiant aléatoire, la version de l'app, la version du système d'exploitation, votre langue et votre région."},
       {"agents_not_on_this_mac", "Absents de cet ordinateur (%@)"},
       {"remote_macs", "Hôtes distants"},
       {"shortcut_recording_hint", "Requiert Ctrl, Alt ou Super. Échap annule."},
       {"tab_click_combines_desc", "Ctrl-clic n'affiche qu'un seul onglet."},
       {"quiet_while_focus_needs_access", "Cet ordinateur n'a pas de mode Concentration à lire ; le son reste actif."},
       {"haptic_on_hover_desc", "Uniquement sur les ordinateurs avec retour haptique."},
       {"collapsed_width_scale_desc", "Jamais plus étroit que l'encoche, sur les écrans qui en ont une."},
       {"pill_density_detailed_desc", "Ajoute l'outil en cours — et le nom de la session sur les écrans sans encoche."},
       {"claude_app_master_note", "Les discussions et les tâches Cowork s'affichent tant que l'app Claude est ouverte ; les tâches cloud viennent de sa liste sur cet ordinateur."},
       {"hide_when_no_session_desc", "Cela ajoute aussi une icône Skerrow dans la zone de notification."},
       {"intents_names_toggle", "Partager les noms et les dossiers des sessions avec d'autres apps"},
       {"intents_names_toggle_desc", "Désactivé, les autres apps ne voient que l'agent, son état et depuis quand."}}}},
}};


// One language's row in the jump table. It needs a type of its own because an array's length is
// part of its type: a row of six entries does not fit `Language`, which holds thirteen. The two
// tables are separate only in the source, since `entries` hands out their lines as a single list
// and a caller cannot tell which table a line came from.
struct JumpLanguage {
    // Has to equal the code of the matching `Language` row. A code spelled differently would not
    // be reported: the join would create a second list under that spelling with just these six
    // lines, and the proper language would be left with its thirteen. At present both tables carry
    // the same nine codes.
    std::string_view code;
    // Placeholders are part of the text and must survive translation. The automation,
    // accessibility and helper messages use `%1$@` and `%2$@`, numbered so that a translation can
    // put them in whichever order its grammar wants. The terminal message has a single `%@` for
    // the error, and the two workspace messages have none. The helper message spells out its four
    // folders in all nine languages, so a change to the folders that are searched has to be made
    // in nine places here.
    std::array<Entry, 6> entries;
};

// One row per language: the jump failures that name the other platform's permissions, its Spaces
// and its scripting errors, and the folders a missing helper is looked for in (the tool lookup's).
constexpr std::array<JumpLanguage, 9> jumpLanguages{{
    {"en",
     {{{"jump_msg_automation_denied", "This computer does not let Skerrow steer %1$@ from outside. Switch to %2$@ yourself; the session runs there."},
       {"jump_msg_accessibility_denied", "%1$@ came forward but all its windows are minimised, and Skerrow cannot restore one. Restore a window of %2$@ from the taskbar."},
       {"jump_msg_helper_not_found", "Could not find the %1$@ command. Skerrow looks in /usr/local/bin, /usr/bin, ~/.local/bin and /snap/bin; if %2$@ is installed elsewhere, link it into one of those."},
       {"jump_msg_space_switch_off", "The pane was focused, but the desktop did not switch to its workspace. Switch to that workspace yourself, or let your window manager follow a window that asks for attention."},
       {"jump_msg_space_switch_on", "The pane was focused, but the desktop did not switch to its workspace in time — this usually means the computer was busy. Skerrow retries once if you stay put; click the card to try again."},
       {"jump_msg_terminal_automation_denied", "The terminal did not let Skerrow control it (error %@). Turn on its remote control option, then click the card again."}}}},
    {"zh",
     {{{"jump_msg_automation_denied", "这台电脑不允许 Skerrow 从外部控制 %1$@。请自行切换到 %2$@；会话就在那里运行。"},
       {"jump_msg_accessibility_denied", "%1$@ 已被调到前台，但它的所有窗口都已最小化，Skerrow 无法恢复其中任何一个。请从任务栏恢复 %2$@ 的一个窗口。"},
       {"jump_msg_helper_not_found", "找不到 %1$@ 命令。Skerrow 会在 /usr/local/bin、/usr/bin、~/.local/bin 和 /snap/bin 中查找；如果 %2$@ 安装在其他位置，请将它链接到其中一个文件夹。"},
       {"jump_msg_space_switch_off", "窗格已获得焦点，但桌面没有切换到它所在的工作区。请自行切换到该工作区，或让窗口管理器跟随请求注意的窗口。"},
       {"jump_msg_space_switch_on", "窗格已获得焦点，但桌面未能及时切换到它所在的工作区——这通常说明电脑当时很忙。如果你停留不动，Skerrow 会重试一次；点按卡片可再试一次。"},
       {"jump_msg_terminal_automation_denied", "终端不允许 Skerrow 控制它（错误 %@）。请打开它的远程控制选项，然后再次点按卡片。"}}}},
    {"zh-Hant",
     {{{"jump_msg_automation_denied", "這台電腦不允許 Skerrow 從外部控制 %1$@。請自行切換到 %2$@；工作階段就在那裡執行。"},
       {"jump_msg_accessibility_denied", "%1$@ 已移到前景，但它的所有視窗都已縮到最小，Skerrow 無法還原其中任何一個。請從工作列還原 %2$@ 的一個視窗。"},
       {"jump_msg_helper_not_found", "找不到 %1$@ 指令。Skerrow 會在 /usr/local/bin、/usr/bin、~/.local/bin 和 /snap/bin 中尋找；如果 %2$@ 安裝在其他位置，請將它連結到其中一個資料夾。"},
       {"jump_msg_space_switch_off", "窗格已取得焦點，但桌面沒有切換到它所在的工作區。請自行切換到該工作區，或讓視窗管理器跟隨要求注意的視窗。"},
       {"jump_msg_space_switch_on", "窗格已取得焦點，但桌面沒有及時切換到它所在的工作區 — 這通常表示電腦當時很忙碌。如果你停留不動，Skerrow 會重試一次；按一下卡片即可再試一次。"},
       {"jump_msg_terminal_automation_denied", "終端機不允許 Skerrow 控制它（錯誤 %@）。請開啟它的遠端控制選項，然後再按一下卡片。"}}}},
    {"de",
     {{{"jump_msg_automation_denied", "Dieser Computer lässt Skerrow %1$@ nicht von außen steuern. Wechsle selbst zu %2$@; dort läuft die Sitzung."},
       {"jump_msg_accessibility_denied", "%1$@ kam nach vorne, aber alle seine Fenster sind minimiert, und Skerrow kann keines wiederherstellen. Stelle ein Fenster von %2$@ über die Taskleiste wieder her."},
       {"jump_msg_helper_not_found", "Der Befehl %1$@ wurde nicht gefunden. Skerrow sucht in /usr/local/bin, /usr/bin, ~/.local/bin und /snap/bin; wenn %2$@ anderswo installiert ist, verlinke ihn in einen dieser Ordner."},
       {"jump_msg_space_switch_off", "Der Pane wurde fokussiert, aber der Desktop hat nicht zu seiner Arbeitsfläche gewechselt. Wechsle selbst dorthin oder lass deinen Fenstermanager einem Fenster folgen, das Aufmerksamkeit verlangt."},
       {"jump_msg_space_switch_on", "Der Pane wurde fokussiert, aber der Desktop hat nicht rechtzeitig zu seiner Arbeitsfläche gewechselt – meist war der Computer ausgelastet. Skerrow versucht es einmal erneut, wenn du bleibst, wo du bist; klicke auf die Karte, um es noch einmal zu versuchen."},
       {"jump_msg_terminal_automation_denied", "Das Terminal hat Skerrow die Steuerung verweigert (Fehler %@). Schalte seine Fernsteuerung ein und klicke dann erneut auf die Karte."}}}},
    {"ja",
     {{{"jump_msg_automation_denied", "このコンピュータでは、Skerrowが外部から%1$@を操作できません。%2$@に自分で切り替えてください。セッションはそこで動いています。"},
       {"jump_msg_accessibility_denied", "%1$@は前面に来ましたが、すべてのウインドウが最小化されていて、Skerrowはどれも元に戻せません。タスクバーから%2$@のウインドウを元に戻してください。"},
       {"jump_msg_helper_not_found", "%1$@コマンドが見つかりませんでした。Skerrowは/usr/local/bin、/usr/bin、~/.local/bin、/snap/binを探します。%2$@が別の場所にある場合は、そのいずれかにリンクしてください。"},
       {"jump_msg_space_switch_off", "ペインにフォーカスしましたが、デスクトップがそのワークスペースに切り替わりませんでした。自分でそのワークスペースに切り替えるか、注意を求めるウインドウに従うようウインドウマネージャを設定してください。"},
       {"jump_msg_space_switch_on", "ペインにフォーカスしましたが、デスクトップが時間内にそのワークスペースに切り替わりませんでした。通常はコンピュータの負荷が高かったことが原因です。そのまま待つとSkerrowが1回再試行します。もう一度試すにはカードをクリックしてください。"},
       {"jump_msg_terminal_automation_denied", "ターミナルがSkerrowによる操作を許可しませんでした（エラー %@）。ターミナルのリモート操作オプションをオンにしてから、もう一度カードをクリックしてください。"}}}},
    {"ko",
     {{{"jump_msg_automation_denied", "이 컴퓨터에서는 Skerrow가 외부에서 %1$@을(를) 제어할 수 없습니다. 직접 %2$@(으)로 전환하세요. 세션은 그곳에서 실행 중입니다."},
       {"jump_msg_accessibility_denied", "%1$@이(가) 앞으로 나왔지만 모든 윈도우가 최소화되어 있어 Skerrow가 하나도 복원할 수 없습니다. 작업 표시줄에서 %2$@의 윈도우를 복원하세요."},
       {"jump_msg_helper_not_found", "%1$@ 명령을 찾을 수 없습니다. Skerrow는 /usr/local/bin, /usr/bin, ~/.local/bin, /snap/bin에서 찾습니다. %2$@이(가) 다른 곳에 설치되어 있다면 이 중 한 곳에 링크하세요."},
       {"jump_msg_space_switch_off", "페인에 포커스를 맞췄지만 데스크톱이 해당 작업 공간으로 전환하지 않았습니다. 직접 그 작업 공간으로 전환하거나, 주의를 요청하는 윈도우를 따라가도록 윈도우 관리자를 설정하세요."},
       {"jump_msg_space_switch_on", "페인에 포커스를 맞췄지만 데스크톱이 제때 해당 작업 공간으로 전환하지 않았습니다. 보통 컴퓨터가 바빴다는 뜻입니다. 그대로 있으면 Skerrow가 한 번 더 시도하며, 카드를 클릭해 다시 시도할 수도 있습니다."},
       {"jump_msg_terminal_automation_denied", "터미널이 Skerrow의 제어를 허용하지 않았습니다(오류 %@). 터미널의 원격 제어 옵션을 켠 뒤 카드를 다시 클릭하세요."}}}},
    {"tr",
     {{{"jump_msg_automation_denied", "Bu bilgisayar Skerrow'un %1$@ uygulamasını dışarıdan yönetmesine izin vermiyor. %2$@ uygulamasına kendiniz geçin; oturum orada çalışıyor."},
       {"jump_msg_accessibility_denied", "%1$@ öne geldi ancak tüm pencereleri simge durumunda ve Skerrow hiçbirini geri getiremiyor. %2$@ penceresini görev çubuğundan geri getirin."},
       {"jump_msg_helper_not_found", "%1$@ komutu bulunamadı. Skerrow /usr/local/bin, /usr/bin, ~/.local/bin ve /snap/bin klasörlerine bakar; %2$@ başka bir yerde kuruluysa bunlardan birine bağlayın."},
       {"jump_msg_space_switch_off", "Bölme odaklandı ancak masaüstü onun çalışma alanına geçmedi. O çalışma alanına kendiniz geçin ya da pencere yöneticinizin dikkat isteyen pencereyi izlemesini sağlayın."},
       {"jump_msg_space_switch_on", "Bölme odaklandı ancak masaüstü onun çalışma alanına zamanında geçmedi — bu genellikle bilgisayarın meşgul olduğu anlamına gelir. Yerinizde kalırsanız Skerrow bir kez yeniden dener; yeniden denemek için karta tıklayın."},
       {"jump_msg_terminal_automation_denied", "Terminal, Skerrow'un kendisini denetlemesine izin vermedi (hata %@). Terminalin uzaktan denetim seçeneğini açın, ardından karta yeniden tıklayın."}}}},
    {"es",
     {{{"jump_msg_automation_denied", "Este ordenador no deja que Skerrow controle %1$@ desde fuera. Cambia tú a %2$@; la sesión se ejecuta allí."},
       {"jump_msg_accessibility_denied", "%1$@ pasó al frente, pero todas sus ventanas están minimizadas y Skerrow no puede restaurar ninguna. Restaura una ventana de %2$@ desde la barra de tareas."},
       {"jump_msg_helper_not_found", "No se encontró el comando %1$@. Skerrow busca en /usr/local/bin, /usr/bin, ~/.local/bin y /snap/bin; si %2$@ está instalado en otro lugar, enlázalo en una de esas carpetas."},
       {"jump_msg_space_switch_off", "El panel del terminal recibió el foco, pero el escritorio no cambió a su área de trabajo. Cambia tú a esa área de trabajo o deja que tu gestor de ventanas siga a la ventana que pide atención."},
       {"jump_msg_space_switch_on", "El panel del terminal recibió el foco, pero el escritorio no cambió a su área de trabajo a tiempo; suele significar que el ordenador estaba ocupado. Skerrow lo reintenta una vez si no te mueves; haz clic en la tarjeta para volver a intentarlo."},
       {"jump_msg_terminal_automation_denied", "El terminal no dejó que Skerrow lo controlara (error %@). Activa su opción de control remoto y vuelve a hacer clic en la tarjeta."}}}},
    {"fr",
     {{{"jump_msg_automation_denied", "Cet ordinateur ne laisse pas Skerrow piloter %1$@ de l'extérieur. Passez vous-même à %2$@ ; la session s'y exécute."},
       {"jump_msg_accessibility_denied", "%1$@ est passé au premier plan, mais toutes ses fenêtres sont réduites et Skerrow ne peut en restaurer aucune. Restaurez une fenêtre de %2$@ depuis la barre des tâches."},
       {"jump_msg_helper_not_found", "Impossible de trouver la commande %1$@. Skerrow cherche dans /usr/local/bin, /usr/bin, ~/.local/bin et /snap/bin ; si %2$@ est installé ailleurs, liez-le dans l'un de ces dossiers."},
       {"jump_msg_space_switch_off", "Le volet a reçu le focus, mais le bureau n'est pas passé à son espace de travail. Passez-y vous-même, ou laissez votre gestionnaire de fenêtres suivre la fenêtre qui demande l'attention."},
       {"jump_msg_space_switch_on", "Le volet a reçu le focus, mais le bureau n'est pas passé à son espace de travail à temps — en général, l'ordinateur était occupé. Skerrow réessaie une fois si vous ne bougez pas ; cliquez sur la carte pour réessayer."},
       {"jump_msg_terminal_automation_denied", "Le terminal n'a pas laissé Skerrow le contrôler (erreur %@). Activez son option de contrôle à distance, puis cliquez de nouveau sur la carte."}}}},
}};

} // namespace

// Returns the language's lines with the settings texts first, at positions 0 to 12, and the jump
// texts after them, at 13 to 18. Callers should look lines up by key, since the positions shift as
// soon as a line is added to the first table. An unknown code is not an error and yields an empty
// list, so a caller that wants some text in every case has to bring its own fall-back. The
// initialisation of a local static runs once even when several threads make the first call
// together.
const std::vector<Entry>& entries(std::string_view language) {
    // Both tables laid end to end, once per language for the run.
    static const std::map<std::string, std::vector<Entry>, std::less<>> joined = [] {
        // `std::less<>` compares a `std::string` key directly with a `std::string_view`. That lets
        // the lookup below take the caller's view as it is; with the default comparison, `find`
        // would need a `std::string` built for each call. The map is filled under a plain local
        // name and becomes constant once it is returned.
        std::map<std::string, std::vector<Entry>, std::less<>> all;
        // This loop has to run before the jump loop, because `assign` replaces whatever a list
        // holds and would wipe out jump lines added earlier. The key is copied into a
        // `std::string`, as the map owns its keys. After this loop each of the nine lists holds
        // thirteen entries.
        for (const Language& row : languages) all[std::string(row.code)].assign(row.entries.begin(), row.entries.end());
        // Adds the second table to the lists made above. Nothing checks for a key that is in both
        // tables: such a key would end up in the list twice, the settings line before the jump
        // line. The jump keys all start with `jump_msg_`, a prefix no key in the first table has,
        // so the two sets do not overlap.
        for (const JumpLanguage& row : jumpLanguages) {
            // The reference matters: with a copy, the lines appended next would be lost. For a
            // code with a `Language` row this finds the list of thirteen; for any other code
            // `operator[]` quietly creates an empty list, so a language present only in the jump
            // table would still be served, with six lines.
            std::vector<Entry>& list = all[std::string(row.code)];
            // Appending at the end keeps the settings lines at the front and the table order
            // within each part. For `de`, the list grows from 13 to 19 entries, and
            // `jump_msg_automation_denied` lands at position 13. The list may move in memory while
            // it grows, which does no harm because no reference has been handed out yet.
            list.insert(list.end(), row.entries.begin(), row.entries.end());
        }
        // The finished map initialises the constant `joined`, and the lambda is not run again.
        // From here on the lists are only read, so concurrent callers need no lock.
        return all;
    }();
    // Static because the function returns a reference: an empty list created on the spot would be
    // gone before the caller could read it. All unknown codes share this one list, and being
    // constant it stays empty.
    static const std::vector<Entry> none;
    // `find` is used because `joined` is constant and `operator[]` would insert a missing code.
    // The match is exact and case-sensitive: `de` finds the German list, while `de-DE`, `DE` and
    // `zh-TW` find nothing. Cutting a region off a locale name, or mapping it to one of the nine
    // codes, is therefore up to the caller.
    const auto found = joined.find(language);
    // Both arms are constant vectors of the same type that outlive the call, so the conditional
    // yields one of them directly and makes no temporary copy. Were one arm a freshly made vector,
    // the result would be a temporary and the returned reference would dangle.
    return found == joined.end() ? none : found->second;
}

} // namespace torvel::LinuxWording
