<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>rz::AllRecordsController</name>
    <message>
        <source>错误: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>加载数据失败</source>
        <translation>Couldn&apos;t load the data</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n 个番茄</source>
        <translation>
            <numerusform>%1 · %n pomodoro</numerusform>
            <numerusform>%1 · %n pomodoros</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1年: 共 %2 个番茄</source>
        <translation>
            <numerusform>%1: %2 pomodoro in all</numerusform>
            <numerusform>%1: %2 pomodoros in all</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，最佳一天 %1 %2 个</source>
        <translation>
            <numerusform>; best day %1 with %2</numerusform>
            <numerusform>; best day %1 with %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>rz::AllRecordsPage</name>
    <message>
        <source>少</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>多</source>
        <translation>More</translation>
    </message>
    <message>
        <source>少 到 多</source>
        <translation>Less to more</translation>
    </message>
    <message>
        <source>全部记录</source>
        <translation>All Records</translation>
    </message>
    <message>
        <source>上一年</source>
        <translation>Previous Year</translation>
    </message>
    <message>
        <source>下一年</source>
        <translation>Next Year</translation>
    </message>
    <message>
        <source>年度番茄</source>
        <translation>Year Total</translation>
    </message>
    <message>
        <source>最佳一天</source>
        <translation>Best Day</translation>
    </message>
    <message>
        <source>最长连续</source>
        <translation>Longest Streak</translation>
    </message>
    <message>
        <source>最专注的星期</source>
        <translation>Best Weekday</translation>
    </message>
    <message>
        <source>每日记录</source>
        <translation>Daily Records</translation>
    </message>
    <message>
        <source>这一年还没有完成的番茄。</source>
        <translation>No pomodoros completed this year.</translation>
    </message>
</context>
<context>
    <name>rz::DailyBarChart</name>
    <message>
        <source>每日番茄记录趋势</source>
        <translation>Daily pomodoro trend</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>A day in the chart&apos;s spoken description: its date, then its count.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>，</source>
        <extracomment>Between the days of the chart&apos;s spoken description.</extracomment>
        <translation>; </translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
</context>
<context>
    <name>rz::DataCenterController</name>
    <message>
        <source>错误: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>加载数据失败</source>
        <translation>Couldn&apos;t load the data</translation>
    </message>
    <message numerus="yes">
        <source>%n 番茄</source>
        <translation>
            <numerusform>%n pomodoro</numerusform>
            <numerusform>%n pomodoros</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>rz::DataCenterPage</name>
    <message>
        <source>数据中心</source>
        <translation>Data Center</translation>
    </message>
    <message>
        <source>总番茄数</source>
        <translation>Total Pomodoros</translation>
    </message>
    <message>
        <source>本月番茄数</source>
        <translation>This Month</translation>
    </message>
    <message>
        <source>连续记录</source>
        <translation>Streak</translation>
    </message>
    <message>
        <source>本月仪表盘</source>
        <translation>Monthly Dashboard</translation>
    </message>
    <message>
        <source>每日番茄记录趋势</source>
        <translation>Daily pomodoro trend</translation>
    </message>
    <message>
        <source>浅木色 = 常规</source>
        <translation>Light wood = Regular</translation>
    </message>
    <message>
        <source>绿色 = 高效</source>
        <translation>Green = Productive</translation>
    </message>
    <message>
        <source>番茄红 = 冲刺</source>
        <translation>Tomato red = Sprint</translation>
    </message>
    <message>
        <source>每日记录</source>
        <translation>Daily Records</translation>
    </message>
    <message>
        <source>查看全部记录</source>
        <translation>View All Records</translation>
    </message>
</context>
<context>
    <name>rz::DayRecordList</name>
    <message>
        <source>每日记录</source>
        <translation>Daily Records</translation>
    </message>
</context>
<context>
    <name>rz::DurationDialog</name>
    <message numerus="yes">
        <source>%n 分钟</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
    <message>
        <source>设置番茄时长</source>
        <translation>Pomodoro Length</translation>
    </message>
    <message>
        <source>自定义时长</source>
        <translation>Custom length</translation>
    </message>
    <message>
        <source>1-120 分钟</source>
        <translation>1–120 minutes</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>rz::HabitatPage</name>
    <message>
        <source>宠物家园</source>
        <translation>Pet Garden</translation>
    </message>
    <message>
        <source>宠物会在家园里随专注进度活动。</source>
        <translation>Your pets roam the garden as you focus.</translation>
    </message>
    <message>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>完成番茄后，孵化的宠物会来到这里。</source>
        <translation>Finish pomodoros and your hatched pets will come here.</translation>
    </message>
</context>
<context>
    <name>rz::PetCard</name>
    <message>
        <source>%1 · 未解锁</source>
        <translation>%1 · Locked</translation>
    </message>
</context>
<context>
    <name>rz::PetdexController</name>
    <message>
        <source>%1 · %2阶段成长</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>该宠物暂未开放，敬请期待。</source>
        <translation>This pet isn&apos;t available yet. Stay tuned.</translation>
    </message>
    <message>
        <source>解锁后可查看成长进度。</source>
        <translation>Unlock it to see how it grows.</translation>
    </message>
    <message>
        <source>再获得 %1 经验值将升级为第%2级。</source>
        <translation>%1 more XP to reach level %2.</translation>
    </message>
    <message>
        <source>暂未开放</source>
        <translation>Coming Soon</translation>
    </message>
    <message>
        <source>解锁后可设为展示宠物</source>
        <translation>Unlock to Set as Display Pet</translation>
    </message>
    <message>
        <source>当前展示宠物</source>
        <translation>Current Display Pet</translation>
    </message>
    <message>
        <source>设为展示宠物</source>
        <translation>Set as Display Pet</translation>
    </message>
</context>
<context>
    <name>rz::PetdexPage</name>
    <message>
        <source>宠物图鉴</source>
        <translation>Pet Index</translation>
    </message>
    <message>
        <source>管理宠物蛋、已获得宠物与未解锁图鉴。</source>
        <translation>Your eggs, your pets and the ones still to unlock.</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>蛋</source>
        <translation>Eggs</translation>
    </message>
    <message>
        <source>已拥有</source>
        <translation>Owned</translation>
    </message>
    <message>
        <source>未解锁</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>暂无宠物数据。</source>
        <translation>No pets yet.</translation>
    </message>
    <message>
        <source>成长进度</source>
        <translation>Growth</translation>
    </message>
    <message>
        <source>图鉴说明</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>rz::ReviewController</name>
    <message>
        <source>今日回顾 - %1</source>
        <translation>Today&apos;s Recap – %1</translation>
    </message>
    <message>
        <source>保存中...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>提交修改</source>
        <translation>Save Changes</translation>
    </message>
    <message numerus="yes">
        <source>还需 %n 个番茄</source>
        <translation>
            <numerusform>%n more pomodoro needed</numerusform>
            <numerusform>%n more pomodoros needed</numerusform>
        </translation>
    </message>
    <message>
        <source>提交今日复盘</source>
        <translation>Submit Today&apos;s Review</translation>
    </message>
    <message>
        <source>提交失败</source>
        <translation>Couldn&apos;t submit the review</translation>
    </message>
</context>
<context>
    <name>rz::ReviewPage</name>
    <message>
        <source>完成番茄</source>
        <translation>Pomodoros Done</translation>
    </message>
    <message>
        <source>打断次数</source>
        <translation>Interruptions</translation>
    </message>
    <message>
        <source>内部打断</source>
        <translation>Internal Interruptions</translation>
    </message>
    <message>
        <source>外部打断</source>
        <translation>External Interruptions</translation>
    </message>
    <message>
        <source>今日复盘</source>
        <translation>Today&apos;s Review</translation>
    </message>
    <message>
        <source>打断原因，改进计划</source>
        <translation>Why you were interrupted, and how to do better</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>记录: %1</source>
        <translation>Note: %1</translation>
    </message>
    <message>
        <source>时间: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>暂无内部打断</source>
        <translation>No internal interruptions</translation>
    </message>
    <message>
        <source>暂无外部打断</source>
        <translation>No external interruptions</translation>
    </message>
</context>
<context>
    <name>rz::ReviewRewardDialog</name>
    <message>
        <source>复盘奖励</source>
        <translation>Review Reward</translation>
    </message>
    <message>
        <source>复盘提交成功!</source>
        <translation>Review Submitted!</translation>
    </message>
    <message>
        <source>你获得了 +%1 经验值，并获得了一颗新蛋: %2!</source>
        <translation>You earned +%1 XP and a new egg: %2!</translation>
    </message>
    <message>
        <source>你获得了 +%1 经验值。</source>
        <translation>You earned +%1 XP.</translation>
    </message>
    <message>
        <source>我知道了</source>
        <translation>Got It</translation>
    </message>
</context>
<context>
    <name>rz::SettingsController</name>
    <message>
        <source>检查中...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>检查最新版本</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>点我更新 v%1</source>
        <translation>Update to v%1</translation>
    </message>
    <message>
        <source>发现新版本：v%1</source>
        <translation>New version available: v%1</translation>
    </message>
    <message>
        <source>当前已经是最新版本</source>
        <translation>You&apos;re on the latest version</translation>
    </message>
    <message>
        <source>最近检查：%1</source>
        <translation>Last checked: %1</translation>
    </message>
</context>
<context>
    <name>rz::SettingsPage</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>配置番茄钟、查看专注数据，并管理备份、反馈与版本信息。</source>
        <translation>Set up the timer, see your focus data, and manage backups, feedback and version info.</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>默认番茄时长、完成后音效与震动。</source>
        <translation>Default pomodoro length, and sound and vibration when one ends.</translation>
    </message>
    <message>
        <source>默认番茄时长</source>
        <translation>Pomodoro length</translation>
    </message>
    <message>
        <source>今日回顾</source>
        <translation>Today&apos;s Recap</translation>
    </message>
    <message>
        <source>查看今日专注记录与中断日志。</source>
        <translation>See today&apos;s focus sessions and interruptions.</translation>
    </message>
    <message>
        <source>查看今日详情 →</source>
        <translation>View Today →</translation>
    </message>
    <message>
        <source>数据中心</source>
        <translation>Data Center</translation>
    </message>
    <message>
        <source>统计番茄专注数据与趋势。</source>
        <translation>Your focus statistics and trends.</translation>
    </message>
    <message>
        <source>进入数据中心 →</source>
        <translation>Open Data Center →</translation>
    </message>
    <message>
        <source>关于、升级</source>
        <translation>About &amp; Updates</translation>
    </message>
    <message>
        <source>版本号、升级版本、使用手册、捐助我和开发者信息。</source>
        <translation>Version, updates, user guide, donations and developer info.</translation>
    </message>
    <message>
        <source>v%1 当前版本</source>
        <translation>v%1 (current version)</translation>
    </message>
    <message>
        <source>检查最新版本</source>
        <translation>Check for Updates</translation>
    </message>
    <message numerus="yes">
        <source>%n 分钟</source>
        <translation>
            <numerusform>%n min</numerusform>
            <numerusform>%n min</numerusform>
        </translation>
    </message>
    <message>
        <source>音效 ON</source>
        <translation>Sound ON</translation>
    </message>
    <message>
        <source>音效 OFF</source>
        <translation>Sound OFF</translation>
    </message>
    <message numerus="yes">
        <source>今日完成番茄 · %n 次打断</source>
        <translation>
            <numerusform>Done today · %n interruption</numerusform>
            <numerusform>Done today · %n interruptions</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 个番茄，今日完成番茄 · %n 次打断</source>
        <translation>
            <numerusform>Done today: %1 · %n interruption</numerusform>
            <numerusform>Done today: %1 · %n interruptions</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>rz::YearHeatmap</name>
    <message>
        <source>1月</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>2月</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>3月</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>4月</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>5月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>6月</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>7月</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>8月</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>9月</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>10月</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>11月</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>12月</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>一</source>
        <comment>Monday&apos;s row</comment>
        <translation>Mon</translation>
    </message>
    <message>
        <source>三</source>
        <comment>Wednesday&apos;s row</comment>
        <translation>Wed</translation>
    </message>
    <message>
        <source>五</source>
        <comment>Friday&apos;s row</comment>
        <translation>Fri</translation>
    </message>
</context>
</TS>
