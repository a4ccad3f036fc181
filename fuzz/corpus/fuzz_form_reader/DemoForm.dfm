object DemoForm: TDemoForm
  Left = 120
  Top = 80
  BorderStyle = bsSingle
  Caption = 'Controls demo'
  ClientHeight = 480
  ClientWidth = 640
  Color = clBtnFace
  Position = poScreenCenter
  OnCreate = FormCreate
  object Banner: TDemoBanner
    Left = 0
    Top = 0
    Width = 640
    Height = 44
    Align = alTop
    Caption = 'Hivemill controls'
    Color = 9325056
    Font.Color = clWhite
    Font.Height = -16
    Font.Style = [fsBold]
    ParentColor = False
    ParentFont = False
    object Clock: TLabel
      Left = 540
      Top = 14
      Width = 88
      Height = 16
      Alignment = taRightJustify
      Anchors = [akTop, akRight]
      Caption = 'Ticks: 0'
      Font.Color = clWhite
      Font.Height = -13
      ParentFont = False
      Transparent = True
    end
  end
  object Toolbar: TPanel
    Left = 0
    Top = 44
    Width = 640
    Height = 36
    Align = alTop
    Caption = ''
    object AlignLeftButton: TSpeedButton
      Left = 8
      Top = 5
      Width = 60
      Height = 26
      Caption = 'Left'
      GroupIndex = 1
      Hint = 'Page text at the left'
      ShowHint = True
      OnClick = SpeedClick
    end
    object AlignCentreButton: TSpeedButton
      Left = 68
      Top = 5
      Width = 60
      Height = 26
      Caption = 'Centre'
      GroupIndex = 1
      Down = True
      Hint = 'Page text in the middle'
      ShowHint = True
      OnClick = SpeedClick
    end
    object AlignRightButton: TSpeedButton
      Left = 128
      Top = 5
      Width = 60
      Height = 26
      Caption = 'Right'
      GroupIndex = 1
      Hint = 'Page text at the right'
      ShowHint = True
      OnClick = SpeedClick
    end
    object FlatButton: TSpeedButton
      Left = 200
      Top = 5
      Width = 88
      Height = 26
      AllowAllUp = True
      Caption = 'Flat look'
      Flat = True
      GroupIndex = 2
      Hint = 'Draws the alignment buttons flat'
      ShowHint = True
      OnClick = SpeedClick
    end
    object TimerButton: TSpeedButton
      Left = 300
      Top = 5
      Width = 84
      Height = 26
      AllowAllUp = True
      Caption = '&Timer'
      GroupIndex = 3
      Down = True
      Hint = 'Starts and stops the timer'
      NumGlyphs = 3
      ShowHint = True
      OnClick = SpeedClick
    end
  end
  object FilesCaption: TLabel
    Left = 12
    Top = 90
    Width = 200
    Height = 16
    Caption = 'Header control: click a section to sort'
  end
  object Files: TPanel
    Left = 12
    Top = 108
    Width = 300
    Height = 112
    BevelOuter = bvLowered
    Caption = ''
    Color = clWindow
    object FilesHeader: THeaderControl
      Left = 1
      Top = 1
      Width = 298
      Height = 20
      HotTrack = True
      Sections = <
        item
          Text = 'Name'
          Width = 140
          MinWidth = 60
        end
        item
          Text = 'Size'
          Width = 70
          MinWidth = 40
        end
        item
          Text = 'Kind'
          Width = 88
          MinWidth = 40
        end>
      OnSectionClick = FilesSectionClick
      OnSectionResize = FilesSectionResize
    end
    object FileNames: TLabel
      Left = 8
      Top = 28
      Width = 60
      Height = 16
      Caption = ''
    end
    object FileSizes: TLabel
      Left = 148
      Top = 28
      Width = 40
      Height = 16
      Caption = ''
    end
    object FileKinds: TLabel
      Left = 218
      Top = 28
      Width = 40
      Height = 16
      Caption = ''
    end
  end
  object ScrollLabel: TLabel
    Left = 12
    Top = 232
    Width = 200
    Height = 16
    Caption = '&Scroll area: bars, wheel, Shift+wheel'
    FocusControl = ScrollView
  end
  object ScrollView: TDemoScrollView
    Left = 12
    Top = 250
    Width = 300
    Height = 176
    BarStyle = fbFlat
    Hint = 'Scrolls with its bars, the wheel and Shift+wheel'
    ShowHint = True
    TabOrder = 1
    OnScroll = ViewScroll
  end
  object Tabs: TTabControl
    Left = 328
    Top = 90
    Width = 300
    Height = 130
    HotTrack = True
    Images = TabImages
    TabOrder = 0
    Tabs.Strings = (
      'General'
      'Colours'
      'Sounds')
    TabIndex = 0
    TabWidth = 96
    OnChange = TabsChange
    object Page: TPanel
      Left = 4
      Top = 28
      Width = 292
      Height = 98
      Align = alClient
      BevelOuter = bvNone
      BorderWidth = 10
      Caption = ''
    end
  end
  object BevelsCaption: TLabel
    Left = 328
    Top = 232
    Width = 200
    Height = 16
    Caption = 'Panels with bevels'
  end
  object RaisedPanel: TPanel
    Left = 328
    Top = 250
    Width = 92
    Height = 48
    Caption = 'Raised'
  end
  object LoweredPanel: TPanel
    Left = 432
    Top = 250
    Width = 92
    Height = 48
    BevelOuter = bvLowered
    Caption = 'Lowered'
  end
  object FramedPanel: TPanel
    Left = 536
    Top = 250
    Width = 92
    Height = 48
    BevelInner = bvLowered
    BevelWidth = 2
    Caption = 'Framed'
  end
  object ProgressCaption: TLabel
    Left = 328
    Top = 310
    Width = 200
    Height = 16
    Caption = 'Timer: the bar grows every half second'
  end
  object Progress: TPanel
    Left = 328
    Top = 328
    Width = 300
    Height = 32
    BevelOuter = bvLowered
    Caption = ''
    Color = clWindow
    object Bar: TPanel
      Left = 4
      Top = 4
      Width = 0
      Height = 24
      BevelOuter = bvNone
      Caption = ''
      Color = 3381759
    end
  end
  object DisabledButton: TButton
    Left = 328
    Top = 398
    Width = 100
    Height = 28
    Caption = 'Disabled'
    Enabled = False
    TabOrder = 3
  end
  object ResetButton: TButton
    Left = 528
    Top = 398
    Width = 100
    Height = 28
    Caption = '&Reset'
    Default = True
    Hint = 'Starts the count again'
    ShowHint = True
    TabOrder = 2
    OnClick = ResetClick
  end
  object StatusBar: TPanel
    Left = 0
    Top = 454
    Width = 640
    Height = 26
    Align = alBottom
    BevelOuter = bvLowered
    Caption = ''
    object Status: TLabel
      Left = 8
      Top = 5
      Width = 40
      Height = 16
      Caption = 'Ready.'
    end
  end
  object TabImages: TImageList
  end
end
