<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>rz::DesktopNotifier</name>
    <message>
        <source>番茄时钟</source>
        <translation>Pomodoro Timer</translation>
    </message>
    <message>
        <source>时间到了，点击任务完成结束本次专注</source>
        <translation>Time&apos;s up. Complete the task to end this focus session.</translation>
    </message>
    <message>
        <source>打开主页</source>
        <translation>Open Main Window</translation>
    </message>
</context>
<context>
    <name>rz::LoadStates</name>
    <message>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>rz::ModalOverlay</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>rz::NavRail</name>
    <message>
        <source>导航</source>
        <translation>Navigation</translation>
    </message>
</context>
<context>
    <name>rz::Pages</name>
    <message>
        <source>番茄时钟</source>
        <translation>Pomodoro Timer</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>宠物图鉴</source>
        <translation>Pet Index</translation>
    </message>
    <message>
        <source>宠物家园</source>
        <translation>Garden</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>今日回顾</source>
        <translation>Today&apos;s Recap</translation>
    </message>
    <message>
        <source>数据中心</source>
        <translation>Data Center</translation>
    </message>
    <message>
        <source>全部记录</source>
        <translation>All Records</translation>
    </message>
</context>
<context>
    <name>rz::Tray</name>
    <message>
        <source>打开主页</source>
        <translation>Open Main Window</translation>
    </message>
    <message>
        <source>打开小窗</source>
        <translation>Open Mini Timer</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>rz::UpdateDialog</name>
    <message>
        <source>发现可用升级</source>
        <translation>Update Available</translation>
    </message>
    <message>
        <source>稍后再说</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update Now</translation>
    </message>
    <message>
        <source>发现新版本 v%1</source>
        <translation>New Version v%1</translation>
    </message>
    <message>
        <source>当前版本 v%1，现在可以升级到 v%2。</source>
        <translation>You have v%1. You can update to v%2 now.</translation>
    </message>
    <message>
        <source>正在下载安装...</source>
        <translation>Installing...</translation>
    </message>
</context>
<context>
    <name>rz::UpdateTexts</name>
    <message>
        <source>检查更新失败，请稍后重试。</source>
        <translation>Couldn&apos;t check for updates. Please try again later.</translation>
    </message>
    <message>
        <source>安装更新失败，请稍后重试。</source>
        <translation>Couldn&apos;t install the update. Please try again later.</translation>
    </message>
    <message>
        <source>更新已下载完成，请手动重启应用完成安装。</source>
        <translation>The update is downloaded. Restart the app to finish installing it.</translation>
    </message>
    <message>
        <source>安装包已下载完成，但未能覆盖当前应用目录。请关闭应用后重新打开再试；如果系统弹出管理员授权，请点击允许。</source>
        <translation>The update is downloaded but couldn&apos;t replace the app&apos;s files. Close the app, open it again and retry; if the system asks for administrator permission, allow it.</translation>
    </message>
    <message>
        <source>当前环境不支持自动升级，请使用桌面版应用。</source>
        <translation>Automatic updates aren&apos;t supported here. Please use the desktop app.</translation>
    </message>
    <message>
        <source>此版本由系统软件包管理，请通过软件包管理器更新。</source>
        <translation>This copy is managed by your system&apos;s package manager. Please update it there.</translation>
    </message>
    <message>
        <source>下载进度 %1%</source>
        <translation>Downloaded %1%</translation>
    </message>
</context>
<context>
    <name>rz::ctl</name>
    <message>
        <source>专注中 %1</source>
        <translation>Focusing %1</translation>
    </message>
    <message>
        <source>电话</source>
        <extracomment>An example interruption reason in rororoz-ctl&apos;s help.</extracomment>
        <translation>phone call</translation>
    </message>
    <message>
        <source>回邮件</source>
        <extracomment>An example stray thought in rororoz-ctl&apos;s help.</extracomment>
        <translation>reply to emails</translation>
    </message>
    <message>
        <source>未运行</source>
        <translation>Not running</translation>
    </message>
    <message>
        <source>Rororoz 未运行</source>
        <translation>Rororoz is not running</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>已超时 %1</source>
        <translation>Overtime %1</translation>
    </message>
    <message numerus="yes">
        <source>今日完成 %n 个番茄</source>
        <translation>
            <numerusform>%n pomodoro today</numerusform>
            <numerusform>%n pomodoros today</numerusform>
        </translation>
    </message>
</context>
</TS>
