<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>rz::InterruptionDialog</name>
    <message>
        <source>内部中断</source>
        <translation>Internal Interruption</translation>
    </message>
    <message>
        <source>外部中断</source>
        <translation>External Interruption</translation>
    </message>
    <message>
        <source>输入中断原因...</source>
        <translation>What interrupted you?</translation>
    </message>
    <message>
        <source>发送中断</source>
        <translation>Log interruption</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>rz::MiniTimerController</name>
    <message>
        <source>恢复中</source>
        <translation>Restoring</translation>
    </message>
    <message>
        <source>待完成</source>
        <translation>Time&apos;s up</translation>
    </message>
    <message>
        <source>专注中</source>
        <translation>Focusing</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>打开杂念列表(%1)</source>
        <translation>Open Thoughts (%1)</translation>
    </message>
</context>
<context>
    <name>rz::MiniTimerWindow</name>
    <message>
        <source>迷你计时</source>
        <translation>Mini timer</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>%1 小窗</source>
        <translation>%1 Mini Timer</translation>
    </message>
    <message>
        <source>打开主页</source>
        <translation>Open main window</translation>
    </message>
    <message>
        <source>关闭小窗</source>
        <translation>Close Mini Timer</translation>
    </message>
    <message>
        <source>开始专注</source>
        <translation>Start Focus</translation>
    </message>
    <message>
        <source>内部中断</source>
        <comment>button</comment>
        <translation>Internal</translation>
    </message>
    <message>
        <source>外部中断</source>
        <comment>button</comment>
        <translation>External</translation>
    </message>
    <message>
        <source>内部中断</source>
        <translation>Internal Interruption</translation>
    </message>
    <message>
        <source>外部中断</source>
        <translation>External Interruption</translation>
    </message>
    <message>
        <source>提前完成</source>
        <translation>Finish Early</translation>
    </message>
    <message>
        <source>任务完成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>打开杂念列表(%1)</source>
        <translation>Open Thoughts (%1)</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>输入中断原因...</source>
        <translation>What interrupted you?</translation>
    </message>
    <message>
        <source>发送中断</source>
        <translation>Log interruption</translation>
    </message>
    <message>
        <source>添加杂念...</source>
        <translation>Add a thought...</translation>
    </message>
    <message>
        <source>发送杂念</source>
        <translation>Add thought</translation>
    </message>
</context>
<context>
    <name>rz::NewEggDialog</name>
    <message>
        <source>新蛋加入</source>
        <translation>New Egg</translation>
    </message>
    <message>
        <source>您获得了一只蛋</source>
        <translation>You got a new egg</translation>
    </message>
    <message>
        <source>%1 已自动设为当前孵化宠物。</source>
        <translation>%1 is now the pet you&apos;re hatching.</translation>
    </message>
    <message>
        <source>我知道了</source>
        <translation>Got It</translation>
    </message>
</context>
<context>
    <name>rz::PetSelectionDialog</name>
    <message>
        <source>当前展示宠物</source>
        <translation>Current pet</translation>
    </message>
    <message>
        <source>选择宠物</source>
        <translation>Choose a Pet</translation>
    </message>
    <message>
        <source>选择一个宠物或蛋，完成番茄后它将获得经验值。</source>
        <translation>Choose a pet or an egg. It earns XP each time you finish a pomodoro.</translation>
    </message>
    <message>
        <source>暂无宠物，请先在图鉴中解锁。</source>
        <translation>No pets yet. Unlock one in the Pet Index first.</translation>
    </message>
</context>
<context>
    <name>rz::RewardDialog</name>
    <message>
        <source>宠物</source>
        <translation>Your pet</translation>
    </message>
    <message>
        <source>✓ 提前完成</source>
        <translation>✓ Finished early</translation>
    </message>
    <message>
        <source>✓ 番茄完成</source>
        <translation>✓ Pomodoro complete</translation>
    </message>
    <message>
        <source>不错！</source>
        <translation>Nice work!</translation>
    </message>
    <message>
        <source>太棒了！</source>
        <translation>Great job!</translation>
    </message>
    <message>
        <source>提前完成，%1获得了 +%2 经验值。</source>
        <translation>Finished early. %1 earned +%2 XP.</translation>
    </message>
    <message>
        <source>你完成了一个番茄钟，%1获得了 +%2 经验值。</source>
        <translation>You finished a pomodoro. %1 earned +%2 XP.</translation>
    </message>
    <message>
        <source>%1成长</source>
        <translation>%1&apos;s growth</translation>
    </message>
    <message>
        <source>经验值进度</source>
        <translation>XP progress</translation>
    </message>
    <message>
        <source>专注超过10分钟才能获得完整经验哦。</source>
        <translation>Focus for over 10 minutes to earn full XP.</translation>
    </message>
    <message>
        <source>继续保持专注，宠物将不断成长。</source>
        <translation>Keep focusing and your pet will keep growing.</translation>
    </message>
    <message>
        <source>查看图鉴</source>
        <translation>Pet Index</translation>
    </message>
    <message>
        <source>查看杂念</source>
        <translation>Thoughts</translation>
    </message>
    <message>
        <source>继续专注</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>rz::RingBlock</name>
    <message>
        <source>专注计时</source>
        <translation>Focus timer</translation>
    </message>
</context>
<context>
    <name>rz::SidePanel</name>
    <message>
        <source>经验值进度</source>
        <translation>XP progress</translation>
    </message>
    <message>
        <source>杂念/杂项</source>
        <translation>Stray Thoughts</translation>
    </message>
    <message>
        <source>查看更多</source>
        <translation>Show All</translation>
    </message>
    <message>
        <source>正在专注时记录今天的杂念吧。</source>
        <translation>Jot down stray thoughts here while you focus.</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加杂念...</source>
        <translation>Add a thought...</translation>
    </message>
    <message>
        <source>发送杂念</source>
        <translation>Add thought</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>宠物</source>
        <translation>Pet</translation>
    </message>
    <message>
        <source>当前展示宠物</source>
        <translation>Your Pet</translation>
    </message>
    <message>
        <source>点击图标选择宠物</source>
        <translation>Click the picture to choose a pet</translation>
    </message>
</context>
<context>
    <name>rz::ThoughtListDialog</name>
    <message>
        <source>今日杂念清单</source>
        <translation>Today&apos;s Thoughts</translation>
    </message>
    <message>
        <source>今天还没有未完成的杂念。</source>
        <translation>No open thoughts today.</translation>
    </message>
</context>
<context>
    <name>rz::ThoughtRow</name>
    <message>
        <source>完成 %1</source>
        <translation>Mark as done: %1</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Mark as done</translation>
    </message>
    <message>
        <source>Alt+上/下 调整顺序</source>
        <translation>Alt+Up/Down to reorder</translation>
    </message>
</context>
<context>
    <name>rz::TimerController</name>
    <message>
        <source>新蛋</source>
        <translation>New egg</translation>
    </message>
    <message>
        <source>正在恢复专注状态...</source>
        <translation>Restoring your session...</translation>
    </message>
    <message>
        <source>时间到了，点击任务完成结束本次专注</source>
        <translation>Time&apos;s up. Click Finish to end this session.</translation>
    </message>
    <message>
        <source>专注中...</source>
        <translation>Focusing...</translation>
    </message>
    <message>
        <source>%1 · 等待开始</source>
        <translation>%1 · Ready to start</translation>
    </message>
    <message>
        <source>选择宠物后开始</source>
        <translation>Choose a pet to start</translation>
    </message>
    <message>
        <source>3x满加成</source>
        <translation>3x full bonus</translation>
    </message>
    <message>
        <source>仅基础经验</source>
        <translation>Base XP only</translation>
    </message>
    <message>
        <source>2x加成</source>
        <translation>2x bonus</translation>
    </message>
    <message>
        <source>1x加成</source>
        <translation>1x bonus</translation>
    </message>
    <message>
        <source>0.5x加成</source>
        <translation>0.5x bonus</translation>
    </message>
    <message>
        <source>专注中无法切换</source>
        <translation>Can&apos;t switch pets while focusing</translation>
    </message>
    <message>
        <source>点击领取随机宠物蛋</source>
        <translation>Click to get a random egg</translation>
    </message>
    <message>
        <source>点击选择宠物</source>
        <translation>Click to choose a pet</translation>
    </message>
</context>
<context>
    <name>rz::TimerModel</name>
    <message>
        <source>不足 10 分钟，本次记为中断，获得 5 经验值。</source>
        <translation>Under 10 minutes: logged as an interruption, +5 XP.</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>恢复中</source>
        <translation>Restoring</translation>
    </message>
    <message>
        <source>专注中</source>
        <translation>Focusing</translation>
    </message>
    <message>
        <source>已超时</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>%1，已超时 %2</source>
        <extracomment>What a screen reader says of an overdue clock: the time shown (%1), then the overtime (%2).</extracomment>
        <translation>%1, overdue by %2</translation>
    </message>
</context>
<context>
    <name>rz::TimerPage</name>
    <message>
        <source>番茄时钟</source>
        <translation>Pomodoro Timer</translation>
    </message>
    <message>
        <source>完成一个番茄钟，宠物蛋就会继续孵化并成长。</source>
        <translation>Finish a pomodoro and your egg keeps hatching and growing.</translation>
    </message>
    <message>
        <source>今日回顾</source>
        <translation>Today&apos;s Recap</translation>
    </message>
    <message>
        <source>打开小窗</source>
        <translation>Open Mini Timer</translation>
    </message>
    <message>
        <source>下一个番茄: %1</source>
        <translation>Next pomodoro: %1</translation>
    </message>
    <message>
        <source>开始专注</source>
        <translation>Start Focus</translation>
    </message>
    <message>
        <source>内部中断</source>
        <comment>button</comment>
        <translation>Internal</translation>
    </message>
    <message>
        <source>内部中断</source>
        <translation>Internal Interruption</translation>
    </message>
    <message>
        <source>外部中断</source>
        <comment>button</comment>
        <translation>External</translation>
    </message>
    <message>
        <source>外部中断</source>
        <translation>External Interruption</translation>
    </message>
    <message>
        <source>提前完成</source>
        <translation>Finish Early</translation>
    </message>
    <message>
        <source>任务完成</source>
        <translation>Finish</translation>
    </message>
</context>
</TS>
